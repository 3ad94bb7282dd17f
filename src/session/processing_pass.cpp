/*
 * Moves the sessions forward by polling. A pass visits the rows in order and gives each active
 * session one call of the handler for its current step; a handler that still has to wait simply
 * returns, so that the other sessions get their turn. Handlers pass control on by changing the
 * session's step, and the pass compares the session before and after to tell its caller whether
 * anything moved.
 */
#include "session/run_context.h"
#include "core/list_cell.h"
#include "session/run_loop.h"
#include "session/session_steps.h"

namespace tellaris {

// The step is read once, so a session that moves on meets its next handler only in the next pass.
// Steps without a case of their own either count through the cool-down or are left as they are.
void RunSessionStep(const RunContext& ctx, int location) {
    const Step step = ctx.run.session(location).step;
    switch (step) {
        case Step::TakeSocket: StepTakeSocket(ctx, location); return;
        case Step::WaitConnected: StepWaitConnected(ctx, location); return;
        case Step::AskLocationCode: StepAskLocationCode(ctx, location); return;
        case Step::ReceiveLocationCode: StepReceiveLocationCode(ctx, location); return;
        case Step::AskClock: StepAskClock(ctx, location); return;
        case Step::ReceiveClock: StepReceiveClock(ctx, location); return;
        case Step::SetClock: StepSetClock(ctx, location); return;
        case Step::WaitAcknowledge: StepWaitAcknowledge(ctx, location); return;
        case Step::AskClockAgain: StepAskClockAgain(ctx, location); return;
        case Step::CheckClock: StepCheckClock(ctx, location); return;
        case Step::AskMemSize: StepAskMemSize(ctx, location); return;
        case Step::ReceiveMemSize: StepReceiveMemSize(ctx, location); return;
        case Step::AskTodaySize: StepAskTodaySize(ctx, location); return;
        case Step::CheckTodaySize: StepCheckTodaySize(ctx, location); return;
        case Step::AskTodayData: StepAskTodayData(ctx, location); return;
        case Step::ReceiveTodayData: StepReceiveTodayData(ctx, location); return;
        case Step::DayFileToday: StepDayFileToday(ctx, location); return;
        case Step::MaFileToday: StepMaFileToday(ctx, location); return;
        case Step::AskBlock: StepAskBlock(ctx, location); return;
        case Step::ReceiveBlock: StepReceiveBlock(ctx, location); return;
        case Step::AskPointer: StepAskPointer(ctx, location); return;
        case Step::ReceivePointer: StepReceivePointer(ctx, location); return;
        case Step::DayFilesFromMemory: StepDayFilesFromMemory(ctx, location); return;
        case Step::MaFilesFromMemory: StepMaFilesFromMemory(ctx, location); return;
        case Step::Succeeded: SessionSucceeded(ctx, location); return;
        case Step::Failed: SessionFailed(ctx, location); return;
        default:
            if (InCoolDown(step)) CoolDownOrRelease(ctx, location);
            return;
    }
}

// A session in cool-down still counts in ActiveCount; only the visit at Release lowers the count
// and makes the session inactive, which must happen together and once.
void CoolDownOrRelease(const RunContext& ctx, int location) {
    LocationSession& ses = ctx.run.session(location);
    if (ses.step == Step::Release) {
        ctx.run.ActiveCount -= 1;
        ses.step = Step::Finished;
        ses.Active = false;
    } else {
        ses.step = NextCoolDown(ses.step);
    }
}

PassOutcome ProcessingPass(const RunContext& ctx, int& current) {
    PassOutcome pass;
    const int pause = ctx.settings.STEPPAUSE;
    for (int j = 1; j <= ctx.table.LocationCount; ++j) {
        // Set by reference before the visit: if a handler throws, the caller still finds the row
        // it happened at. The 0 after the loop means no row.
        current = j;
        LocationSession& ses = ctx.run.session(j);
        if (ses.Active) {
            pass.metActive = true;
            // Only sessions that hold a slot pause, so a long list of waiting rows cannot stretch a pass.
            if (ses.step != Step::Waiting) WaitMs(ctx, pause);
            // Within a paced pass events run only now and then; bytes the system already holds for this
            // session are taken in before its visit, as if events had just run. Without pauses a pass is
            // short and events run after it anyway: there it would only poll the sockets more often.
            if (pause > 0 && ses.connection && ses.connection->socket->bytesWaiting()) {
                ctx.platform.events->processEventsNow();
            }
            // Written before the visit, so the list shows the step being run, not the one it leads
            // to.
            ctx.list.set(j, Column::Stap, Cell::number(StepNumber(ses.step)));
            // Copies, because ses is a reference that the handler changes. A step that starts
            // itself anew shows only in its deadline or retries, so the step alone would not
            // reveal every move.
            const Step step = ses.step;
            const double deadline = ses.Deadline;
            const int retries = ses.Retries;
            RunSessionStep(ctx, j);
            if (ses.step != step || ses.Deadline != deadline || ses.Retries != retries || !ses.Active)
                pass.moved = true;
        }
        ctx.platform.events->processEvents();
    }
    current = 0;
    return pass;
}

}  // namespace tellaris
