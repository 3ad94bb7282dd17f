#include "console/status_command.h"

#include <algorithm>
#include <iostream>

#include "core/text.h"
#include "datafiles/delivery_history.h"
#include "startup/mail_addresses.h"
#include "startup/startup.h"
#include "console/console_platform.h"
#include "console/journal_priority.h"
#include "console/status_titles.h"
#include "status/night_status.h"
#include "status/run_outcome.h"
#include "console/status_json.h"
#include "console/status_mail.h"

namespace tellaris {

namespace {

// The late locations come first, as the morning looks for them; lateOnly leaves out the others. On the
// journal's stream (journal) the lines of late and never called locations are warnings.
void WriteStatusText(const NightStatus& status, bool lateOnly, bool journal, std::ostream& out) {
    out << StatusHeading(status) << std::endl;
    std::vector<std::string> late;
    std::vector<std::string> neverCalled;
    for (const bool lateOnes : {true, false}) {
        if (!lateOnes && lateOnly) break;
        for (const LocationStatus& l : status.locations) {
            if (l.late != lateOnes) continue;
            if (l.late) late.push_back(LocationTitle(l));
            if (!l.leftOut.empty()) {
                neverCalled.push_back(LocationTitle(l));
                out << WarningLine(LocationHeading(l), journal) << std::endl;
                continue;
            }
            out << WarningLine(LocationHeading(l), journal && l.late) << (l.autostart ? "" : " without AUTOSTART 1")
                << ": " << DeliveryHistoryText(l.history, l.folder, "; ", &l.calls) << std::endl;
        }
    }
    if (!neverCalled.empty()) {
        out << WarningLine(Plural(neverCalled.size(), "location"), journal) << " never called: ";
        for (std::size_t i = 0; i < neverCalled.size(); ++i) out << (i ? ", " : "") << neverCalled[i];
        out << std::endl;
    }
    if (status.pastTheBook > 0)
        out << WarningLine(Plural(static_cast<std::size_t>(status.pastTheBook), "location"), journal)
            << " after the first " << MaxLocations << " never called" << std::endl;
    const std::size_t autostart = status.autostartCount();
    if (late.empty()) {
        out << "None of " << Plural(autostart, "location") << " with AUTOSTART 1 is late" << std::endl;
        return;
    }
    out << WarningLine(std::to_string(late.size()), journal) << " of " << Plural(autostart, "location")
        << " with AUTOSTART 1 " << (late.size() == 1 ? "is" : "are") << " late, with nothing from "
        << (status.todayOnly ? "today" : "yesterday or later") << ": ";
    for (std::size_t i = 0; i < late.size(); ++i) out << (i ? ", " : "") << late[i];
    out << std::endl;
}

}  // namespace

int RunStatus(Program& ctx, const CliArguments& arguments, std::ostream& out) {
    // The status is read at once: no splash stands on screen, so there is nothing to wait for.
    StartUpHooks hooks = StopSignalHooks();
    hooks.startWait = false;
    if (StartUp(ctx, arguments.switches(), hooks) == StartUpResult::Stopped) return ExitCode::StartUpStopped;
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
        WriteStatusText(status, arguments.has("late-only"), &out == &std::cout && StdoutIsJournal(), out);
    }
    if (mail) {
        if (!SendStatusMail(ctx, status)) return ExitCode::NotAllOk;
    }
    const bool allCalled = status.leftOutCount() == 0 && status.pastTheBook == 0;
    return status.lateCount() == 0 && allCalled ? ExitCode::Done : ExitCode::NotAllOk;
}

}  // namespace tellaris
