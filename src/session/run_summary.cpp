/*
 * Tallies the marked locations afresh from their sessions at each call, keeping nothing in
 * between, so the counts are only as current as the sessions read.
 */
#include "session/run_summary.h"

#include <algorithm>

#include "session/program.h"
#include "session/row_state.h"

namespace tellaris {

RunSummary SummaryOf(const Program& ctx) {
    RunSummary sum;
    const bool going = ctx.run.Running;
    for (int k = 1; k <= ctx.table.LocationCount; ++k) {
        switch (RowStateOf(ctx.run.session(k), going)) {
            case RowState::None: continue;
            case RowState::Waiting: ++sum.waiting; break;
            case RowState::Running: ++sum.running; break;
            case RowState::Ok: ++sum.ok; break;
            case RowState::CalledAgain: ++sum.calledAgain; break;
            case RowState::Failed: ++sum.failed; break;
            // An AdmittedRound still at the 0 that StartConnect sets means the session never got a
            // slot, so it counts as not reached.
            case RowState::Stopped: ++(ctx.run.session(k).AdmittedRound == 0 ? sum.notReached : sum.stopped); break;
        }
        ++sum.called;
    }
    // REDIAL may be below 1, yet a run has at least one round.
    sum.rounds = std::max<int>(1, ctx.run.Rounds);
    // The loop marks its last pass with a round past every real one.
    if (going) sum.round = std::min<int>(ctx.run.Round, sum.rounds);
    sum.mailing = going && ctx.run.Mailing;
    return sum;
}

}  // namespace tellaris
