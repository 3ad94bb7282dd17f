#include "console/status_command.h"

#include <algorithm>

#include "core/text.h"
#include "datafiles/delivery_history.h"
#include "startup/mail_addresses.h"
#include "startup/startup.h"
#include "console/console_platform.h"
#include "console/status_titles.h"
#include "status/night_status.h"
#include "status/run_outcome.h"
#include "console/status_json.h"
#include "console/status_mail.h"

namespace tellaris {

namespace {

// The late locations come first, as the morning looks for them; lateOnly leaves out the others.
void WriteStatusText(const NightStatus& status, bool lateOnly, std::ostream& out) {
    out << StatusHeading(status) << std::endl;
    std::vector<std::string> late;
    for (const bool lateOnes : {true, false}) {
        if (!lateOnes && lateOnly) break;
        for (const LocationStatus& l : status.locations) {
            if (l.late != lateOnes) continue;
            if (l.late) late.push_back(LocationTitle(l));
            out << LocationTitle(l) << (l.late ? ", late" : "") << (l.autostart ? "" : " without AUTOSTART 1") << ": "
                << DeliveryHistoryText(l.history, l.folder, "; ", &l.calls) << std::endl;
        }
    }
    const std::size_t autostart = status.autostartCount();
    if (late.empty()) {
        out << "None of " << Plural(autostart, "location") << " with AUTOSTART 1 is late" << std::endl;
        return;
    }
    out << late.size() << " of " << Plural(autostart, "location") << " with AUTOSTART 1 "
        << (late.size() == 1 ? "is" : "are") << " late, with nothing from "
        << (status.todayOnly ? "today" : "yesterday or later") << ": ";
    for (std::size_t i = 0; i < late.size(); ++i) out << (i ? ", " : "") << late[i];
    out << std::endl;
}

}  // namespace

int RunStatus(Program& ctx, const CliArguments& arguments, std::ostream& out) {
    if (StartUp(ctx, arguments.switches(), StopSignalHooks()) == StartUpResult::Stopped)
        return ExitCode::StartUpStopped;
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
        WriteStatusText(status, arguments.has("late-only"), out);
    }
    if (mail) {
        const StatusMail due = StatusMailOf(status, ctx.platform.program.programFolder);
        if (!due.due.empty() && !SendStatusMail(ctx, status, due)) return ExitCode::NotAllOk;
    }
    return status.lateCount() == 0 ? ExitCode::Done : ExitCode::NotAllOk;
}

}  // namespace tellaris
