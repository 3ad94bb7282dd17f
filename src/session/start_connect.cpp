#include <algorithm>

#include "session/archive_saved_days.h"
#include "core/language.h"
#include "session/run_context.h"
#include "platform/error_rule.h"
#include "report/session_log.h"
#include "session/link.h"
#include "core/list_cell.h"
#include "session/run_loop.h"
#include "session/session_steps.h"
#include "datafiles/last_calls.h"
#include "datafiles/leftover_temporaries.h"
#include "startup/location_code.h"
#include "startup/port_number.h"

namespace tellaris {

namespace {

// The main window's reading of LANGUAGE: German is "D" here.
std::string NoLocationMessage(const std::string& language) {
    switch (LanguageOf(language)) {
        case Language::German: return "Kein Standort gewählt!";
        case Language::Dutch: return "Geen lokatie geselecteerd!";
        case Language::English:
        case Language::French: break;
    }
    return "No location selected!";
}

// A run killed while it replaced a file left its temporary name beside it; this run's files are saved
// in the same folders. The folder of the records of the last calls is made here, once for the run, not
// on the run's thread at each session's end; where it cannot be, each record's save says why.
void PrepareFolders(const RunContext& ctx) {
    std::vector<const Location*> called;
    for (int j = 1; j <= ctx.table.LocationCount; ++j) {
        if (ctx.run.session(j).Active) called.push_back(&ctx.table.location(j));
    }
    const std::string& programFolder = ctx.platform.program.programFolder;
    FileSystem& files = *ctx.platform.files;
    RemoveLeftoverTemporaries(files, ctx.settings, programFolder, called);
    const std::string logName = LogFilePath(ctx).substr(programFolder.size());
    files.removeLeftovers(programFolder, [&](const std::string& name) { return name == logName; });
    files.makeFolder(LastCallsFolder(programFolder));
    files.removeLeftovers(LastCallsFolder(programFolder), [&](const std::string& name) {
        return std::any_of(called.begin(), called.end(), [&](const Location* loc) {
            return LastCallsPath(programFolder, loc->LOCATIONCODE) == LastCallsFolder(programFolder) + name;
        });
    });
}

}  // namespace

void PressStartStop(const RunContext& ctx) {
    if (!ctx.run.Running) {
        StartConnect(ctx);
        return;
    }
    StopRun(ctx, RunStop::ThisRound);
}

void StopRun(const RunContext& ctx, RunStop how) {
    // Once the run ends (its sessions stopped or done), a stop ends its mails: the one being sent and the
    // rest are reported as not sent.
    if (ctx.run.StopRequested) ctx.platform.mails->stop();
    if (how == RunStop::ForGood) {
        ctx.run.endAfterThisPass();
    } else {
        ctx.run.stopRound();
    }
    WriteLog(ctx, "Application stopped by hand", LogKind::Stamped);
}

void StopForSignal(const RunContext& ctx) {
    ctx.platform.mails->stop();
    // Outside a run (the check's calls): no call begins after it. A run begins by clearing it.
    if (!ctx.run.Running) {
        ctx.run.StopRequested = true;
        return;
    }
    if (!ctx.run.StopRequested) PressStartStop(ctx);
}

void StartConnect(const RunContext& ctx) {
    try {
        const double now = ctx.platform.clock->runSeconds();
        int marked = 0;
        for (int j = 1; j <= ctx.table.LocationCount; ++j) {
            const Location& loc = ctx.table.location(j);
            LocationSession& ses = ctx.run.session(j);
            // A row checked by hand whose code cannot name a folder or is an earlier row's, or whose port is no
            // port, is still not called.
            ses.Active = ctx.list.checked(j) && !loc.IPNUMBER.empty() && !loc.PORTNUMBER.empty() &&
                         LocationCodeUsable(loc.LOCATIONCODE) && EarlierLocationWithCode(ctx.table, j) == 0 &&
                         PortNumberUsable(loc.PORTNUMBER);
            if (ses.Active) ++marked;
            ctx.list.clearColumns(j, Column::Connect, Column::Response);
            SetOutcome(ctx, j, Outcome::None);
            ReleaseConnection(ctx, ses);
            ses.step = Step::Waiting;
            ses.Deadline = now + ctx.settings.RXTIMEOUT;
            ses.Retries = 0;
            ses.FailCount = 0;
            ses.AdmittedRound = 0;
            ses.saving.reset();  // a stopped run took its files' outcome at its end
        }
        if (marked > 0) {
            PrepareFolders(ctx);
            BeginArchive(ctx);
            CreateSockets(ctx);
            Connect1(ctx);
            return;
        }
        // Shown in auto-start mode too: an unattended run that calls nobody must say so.
        ShowMessage(ctx, NoLocationMessage(ctx.settings.LANGUAGE));
    } catch (const std::exception& e) {
        ReportError(ctx, std::string("StartConnect: ") + e.what());
    }
}

}  // namespace tellaris
