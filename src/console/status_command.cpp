#include "console/status_command.h"

#include <algorithm>
#include <iostream>

#include "startup/mail_addresses.h"
#include "startup/startup.h"
#include "console/console_platform.h"
#include "console/journal_priority.h"
#include "console/console_progress.h"
#include "console/status_text.h"
#include "status/night_status.h"
#include "status/run_outcome.h"
#include "console/status_json.h"
#include "console/status_mail.h"

namespace tellaris {

int RunStatus(Program& ctx, const CliArguments& arguments, std::ostream& out) {
    // The status is read at once: no splash stands on screen, so there is nothing to wait for.
    if (StartCommand(ctx, arguments.switches(), false) == StartUpResult::Stopped) return ExitCode::StartUpStopped;
    // As in the unattended run: AUTOSTART decides which locations are called.
    ctx.settings.SwitchA = true;
    if (!LoadLocations(ctx)) return ExitCode::StartUpStopped;
    const bool mail = arguments.has("mail");
    if (mail && MailAddresses(ctx.settings.STATUSMAILTO).empty()) {
        ctx.platform.messages->show("tellaris-cli --status --mail: Tellaris.ini sets no STATUSMAILTO to mail to");
        return ExitCode::StartUpStopped;
    }

    const NightStatus status = NightStatusOf(ctx);
    if (arguments.has("json")) {
        out << StatusJson(status, nullptr) << std::flush;
    } else {
        StatusLayout layout{.lateOnly = arguments.has("late-only"), .language = LanguageOf(ctx.settings.LANGUAGE)};
        if (&out == &std::cout) {
            layout.journal = StdoutIsJournal();
            // On a terminal each location's line fits the terminal, at most 100 columns, for reading;
            // a pipe keeps one line a location for grep.
            if (const ConsoleProgress::Terminal terminal = StdoutTerminal(); terminal.rows > 0)
                layout.width = static_cast<std::size_t>(std::clamp(terminal.columns - 1, 20, 100));
        }
        WriteStatusText(status, layout, out);
    }
    if (mail) {
        if (!SendStatusMail(ctx, status)) return ExitCode::NotAllOk;
    }
    const bool allCalled = status.leftOutCount() == 0 && status.pastTheBook == 0;
    const bool allRead = status.folderUnreadableCount() == 0;
    return status.lateCount() == 0 && allCalled && allRead ? ExitCode::Done : ExitCode::NotAllOk;
}

}  // namespace tellaris
