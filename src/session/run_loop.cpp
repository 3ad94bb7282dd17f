#include "session/run_loop.h"

#include <exception>

#include "session/run_context.h"
#include "report/mail_error.h"
#include "report/session_log.h"
#include "session/idle_wait.h"
#include "core/list_cell.h"

namespace tellaris {

namespace {

// Close of a round: true when the run ends here.
bool CloseRound(const RunContext& ctx) {
    Run& run = ctx.run;
    for (int j = 1; j <= ctx.table.LocationCount; ++j) {
        if (ctx.list.cell(j, Column::Connect).kind == Cell::Kind::Try) ctx.list.set(j, Column::Connect, Cell{});
    }
    if (run.NoFailure || run.Round >= run.Rounds) return true;
    run.Round += 1;
    run.StopRequested = false;
    run.SchedulingDone = false;
    ctx.platform.runView->phaseChanged();
    return false;
}

// Without pauses a pass in which every session only waits would follow the last at once, and the loop
// would spin: it sleeps instead until a byte arrives, a session's own pause ends or a deadline passes.
void LetEventsRunAfterPass(const RunContext& ctx, const PassOutcome& pass) {
    EventPump* events = ctx.platform.events;
    const Run& run = ctx.run;
    const bool idle =
        ctx.settings.STEPPAUSE == 0 && pass.metActive && !pass.moved && !run.StopRequested && run.ActiveCount > 0;
    if (!idle) {
        events->processEventsNow();
        return;
    }
    events->waitForEventsUntil(IdleUntil(run, ctx.settings.RXTIMEOUT, ctx.platform.clock->runSeconds()));
}

void RunPasses(const RunContext& ctx, int& current) {
    Run& run = ctx.run;
    for (;;) {
        if (run.StopRequested) {
            if (CloseRound(ctx)) return;
            continue;
        }
        if (!run.SchedulingDone) AdmissionPass(ctx, current);
        const PassOutcome pass = ProcessingPass(ctx, current);
        LetEventsRunAfterPass(ctx, pass);
        TakeMailOutcomes(ctx);
        // A round whose sessions all ended closes as a round, also when every slot was taken until the
        // pass that released them all and this pass met none: its failed rows are owed their later rounds.
        if (run.SchedulingDone && run.ActiveCount < 1) {
            run.StopRequested = true;
        } else if (!pass.metActive) {
            run.endAfterThisPass();
        }
        ctx.platform.runView->setTotalTime(MsToClockText(RunElapsedMs(ctx), false));
    }
}

}  // namespace

void Connect1(const RunContext& ctx) {
    Run& run = ctx.run;
    int current = 0;
    try {
        run.StopRequested = false;
        run.ActiveCount = 0;
        run.Rounds = ctx.settings.REDIAL == 0 ? 1 : ctx.settings.REDIAL;  // a REDIAL of 0 gives one round
        run.RunStart = ctx.platform.clock->runSeconds();
        run.ErrorText.clear();
        ctx.platform.mails->beginRun();
        // Set before the run is running: a front end that ends the run while the header is written
        // makes this round the last, and nothing here undoes it.
        run.SchedulingDone = false;
        run.NoFailure = true;
        run.Round = 1;
        run.Running = true;
        RunView& view = *ctx.platform.runView;
        view.setTotalTime("");
        view.setStartButton("Stop", true);
        view.setLogButtonEnabled(false);
        view.runStarted();
        WriteRunHeader(ctx);
        // A stop asked for before the run began (a signal in the start-up wait) ends it before anybody is called.
        ctx.platform.events->processEventsNow();
        RunPasses(ctx, current);
        EndOfRun(ctx);
    } catch (const std::exception& e) {
        ErrorExit(ctx, current, e.what());
    }
}

}  // namespace tellaris
