/*
 * Picks the rows a Start calls and, after the run, turns its results into an exit status; Done is
 * what remains when no check before it has returned.
 */
#include "status/run_outcome.h"

#include "status/run_figures.h"

namespace tellaris {

std::vector<int> RowsToCall(const Program& ctx) {
    std::vector<int> rows;
    for (int j = 1; j <= ctx.table.LocationCount && j <= ctx.list.rowCount(); ++j) {
        const Location& loc = ctx.table.locations[j];
        if (ctx.list.checked(j) && !loc.IPNUMBER.empty() && !loc.PORTNUMBER.empty()) rows.push_back(j);
    }
    return rows;
}

int RunExitCode(const Program& ctx, const std::vector<int>& called, const NightStatus& status) {
    if (called.empty() || !ctx.report.MailErrors.empty() || !ctx.report.LostWrites.empty() ||
        !ctx.run.ArchiveErrors.empty())
        return ExitCode::NotAllOk;
    if (status.pastTheBook > 0 || status.leftOutCount() > 0) return ExitCode::NotAllOk;
    for (int j : called) {
        if (ctx.run.session(j).outcome != Outcome::Ok) return ExitCode::NotAllOk;
        // Rows count from 1 and status.locations holds the whole book in order, so row 3 is at
        // index 2. The status must come from the same book as the run.
        if (EndedOkStillLate(ctx, status.locations.at(static_cast<std::size_t>(j - 1)))) return ExitCode::NotAllOk;
    }
    return ExitCode::Done;
}

}  // namespace tellaris
