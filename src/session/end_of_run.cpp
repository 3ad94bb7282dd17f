#include <cmath>

#include "session/run_context.h"
#include "platform/error_rule.h"
#include "report/data_file_mail.h"
#include "report/mail_error.h"
#include "report/session_log.h"
#include "session/archive_saved_days.h"
#include "session/last_call_record.h"
#include "session/link.h"
#include "core/list_cell.h"
#include "session/run_loop.h"
#include "session/session_steps.h"

namespace tellaris {

namespace {

void GiveBackStart(const RunContext& ctx) {
    ctx.run.Running = false;
    ctx.run.Mailing = false;
    ctx.platform.runView->setStartButton("Start", false);
    ctx.platform.runView->setLogButtonEnabled(true);
    ctx.platform.runView->runEnded();
}

}  // namespace

std::int32_t RunElapsedMs(const RunContext& ctx) {
    return static_cast<std::int32_t>(std::floor((ctx.platform.clock->runSeconds() - ctx.run.RunStart) * 1000.0));
}

void EndOfRun(const RunContext& ctx) {
    // Files still being saved are on disk before the data file mail looks for them and the run is over,
    // and what could not be saved is reported.
    ctx.platform.saves->drain();
    TakeLeftSaveOutcomes(ctx);
    // That may have ended sessions, whose records go to the saves as well.
    AwaitLastCallRecords(ctx);
    AwaitArchive(ctx);
    // The analysis reports still on their way are taken before the run's last lines; Stop ends the wait.
    AwaitMailOutcomes(ctx);
    if (ctx.settings.SwitchE) {
        ctx.run.Mailing = true;
        ctx.platform.runView->phaseChanged();
        for (int j = 1; j <= ctx.table.LocationCount; ++j) {
            if (ctx.list.checked(j) && ctx.run.session(j).outcome == Outcome::Ok) SendMailToClient(ctx, j);
        }
        ctx.run.Mailing = false;
        ctx.platform.runView->phaseChanged();
    }
    WriteLog(ctx, "Session closed!", LogKind::Stamped);
    WriteLog(ctx, "", LogKind::Closing);
    CloseAllSockets(ctx);
    GiveBackStart(ctx);
    ctx.platform.runView->setTotalTime(MsToClockText(RunElapsedMs(ctx), true));
}

void ErrorExit(const RunContext& ctx, int current, const std::string& error) {
    ctx.platform.saves->drain();
    TakeLeftSaveOutcomes(ctx);
    AwaitLastCallRecords(ctx);
    AwaitArchive(ctx);
    // The analysis reports still on their way are taken before the run's last lines; Stop ends the wait.
    AwaitMailOutcomes(ctx);
    ctx.run.ErrorText = error;
    WriteLog(ctx, "Session closed with errors!", LogKind::Stamped);
    WriteLog(ctx, "", LogKind::Closing);
    // Sockets left open would keep the next Start from finding free ones.
    CloseAllSockets(ctx);
    GiveBackStart(ctx);
    if (current >= 1 && current <= ctx.list.rowCount()) {
        SetOutcome(ctx, current, Outcome::ErrorExit);
        RecordLastCall(ctx, current);
        AwaitLastCallRecords(ctx);
    }
    ReportError(ctx, error);
}

}  // namespace tellaris
