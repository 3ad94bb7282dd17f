/*
 * Ends a run, either normally or through an error. Both ways first take the outcomes still open,
 * then write the closing lines, close the sockets and give the window back. Only the normal way
 * sends mail, between those two stages.
 */
#include <cmath>

#include "session/run_context.h"
#include "platform/error_rule.h"
#include "report/data_file_mail.h"
#include "report/session_log.h"
#include "session/link.h"
#include "core/list_cell.h"
#include "session/run_loop.h"
#include "session/session_steps.h"
#include "session/take_every_outcome.h"

namespace tellaris {

namespace {

void GiveBackStart(const RunContext& ctx) {
    ctx.run.Running = false;
    ctx.run.Mailing = false;
    ctx.platform.runView->setStartButton("Start", false);
    ctx.platform.runView->setLogButtonEnabled(true);
    ctx.platform.runView->runEnded();
}

// The run's last lines, after every outcome was taken; the sockets are closed (left open, they would
// keep the next Start from finding free ones) and the window is given back.
void CloseRun(const RunContext& ctx, const std::string& lastLine) {
    WriteLog(ctx, lastLine, LogKind::Stamped);
    WriteLog(ctx, "", LogKind::Closing);
    CloseAllSockets(ctx);
    GiveBackStart(ctx);
}

}  // namespace

std::int32_t RunElapsedMs(const RunContext& ctx) {
    // Rounded down to whole milliseconds: a start at 12.0 and a clock at 15.2509 give 3250.
    return static_cast<std::int32_t>(std::floor((ctx.platform.clock->runSeconds() - ctx.run.RunStart) * 1000.0));
}

void EndOfRun(const RunContext& ctx) {
    // Has to precede the mailing, which chooses by outcome. Locations count from 1, so 0 names
    // none as current.
    TakeEveryOutcome(ctx, 0);
    if (ctx.settings.SwitchE) {
        ctx.run.Mailing = true;
        ctx.platform.runView->phaseChanged();
        for (int j = 1; j <= ctx.table.LocationCount; ++j) {
            if (ctx.list.checked(j) && ctx.run.session(j).outcome == Outcome::Ok) SendMailToClient(ctx, j);
        }
        ctx.run.Mailing = false;
        ctx.platform.runView->phaseChanged();
    }
    CloseRun(ctx, "Session closed!");
    // Measured after the mailing and closing, so the total includes them.
    ctx.platform.runView->setTotalTime(MsToClockText(RunElapsedMs(ctx), true));
}

void ErrorExit(const RunContext& ctx, int current, const std::string& error) {
    // Set before the outcomes are taken, because RecordLastCall reads it for the reason of a
    // failure.
    ctx.run.ErrorText = error;
    TakeEveryOutcome(ctx, current);
    CloseRun(ctx, "Session closed with errors!");
    // Reported last, when the sockets are closed and Start is available again.
    ReportError(ctx, error);
}

}  // namespace tellaris
