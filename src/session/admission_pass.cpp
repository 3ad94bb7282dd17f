#include "session/run_context.h"
#include "session/link.h"
#include "core/list_cell.h"
#include "session/run_loop.h"
#include "session/session_steps.h"

namespace tellaris {

namespace {

// A finished session still in its cool-down holds its slot until release.
bool HoldsSlot(const LocationSession& ses) { return ses.Active && InCoolDown(ses.step); }

}  // namespace

void AdmissionPass(const RunContext& ctx, int& current) {
    Run& run = ctx.run;
    const double now = ctx.platform.clock->runSeconds();
    const int max = ctx.settings.MAXCONNECTIONS;
    for (int j = 1; j <= ctx.table.LocationCount; ++j) {
        current = j;
        LocationSession& ses = ctx.run.session(j);
        if (run.Round == 1) {
            if (ses.Active && ses.step == Step::Waiting && run.ActiveCount < max) {
                run.ActiveCount += 1;
                ses.AdmittedRound = run.Round;
                ses.SaveFailed = false;
                ses.step = Step::TakeSocket;
                ses.Deadline = now + ctx.settings.RXTIMEOUT;
                ctx.list.set(j, Column::Connect, Cell::of(Cell::Kind::Try));
                ctx.platform.runView->sessionChanged(j);
            }
        } else if (ses.outcome == Outcome::CalledAgain && ses.AdmittedRound < run.Round && run.ActiveCount < max &&
                   ctx.list.checked(j)) {
            // Once a round: a row that failed again while every slot was taken waits for the next round.
            ses.AdmittedRound = run.Round;
            ctx.list.set(j, Column::Connect, Cell::of(Cell::Kind::Try));
            ctx.list.clearColumns(j, Column::LocCode, Column::Response);
            SetOutcome(ctx, j, Outcome::None);
            // A row readmitted during its cool-down keeps the slot it holds rather than taking a second one.
            if (!HoldsSlot(ses)) run.ActiveCount += 1;
            ses.Active = true;
            ReleaseConnection(ctx, ses);
            ses.Deadline = now + ctx.settings.RXTIMEOUT;
            ses.Retries = 0;
            ses.SaveFailed = false;  // a file lost in an earlier round is not this attempt's
            ses.step = Step::TakeSocket;
            ctx.platform.runView->sessionChanged(j);
        }
        if (run.ActiveCount == max) break;
    }
    current = 0;
    if (run.ActiveCount < max) run.SchedulingDone = true;
}

}  // namespace tellaris
