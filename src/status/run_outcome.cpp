#include "status/run_outcome.h"

#include "startup/port_number.h"
#include "status/auto_start.h"

namespace tellaris {

std::vector<int> RowsToCall(const Program& ctx) {
    std::vector<int> rows;
    for (int j = 1; j <= ctx.table.LocationCount && j <= ctx.list.rowCount(); ++j) {
        const Location& loc = ctx.table.locations[j];
        if (ctx.list.checked(j) && !loc.IPNUMBER.empty() && !loc.PORTNUMBER.empty()) rows.push_back(j);
    }
    return rows;
}

std::vector<int> RowsLeftOutForTheirPort(const Program& ctx) {
    std::vector<int> rows;
    for (int j = 1; j <= ctx.table.LocationCount; ++j) {
        const Location& loc = ctx.table.locations[j];
        if (AutoStarts(loc) && !loc.IPNUMBER.empty() && !PortNumberUsable(loc.PORTNUMBER)) rows.push_back(j);
    }
    return rows;
}

int RunExitCode(const Program& ctx, const std::vector<int>& called) {
    if (called.empty()) return ExitCode::NotAllOk;
    for (int j : called) {
        if (ctx.run.session(j).outcome != Outcome::Ok) return ExitCode::NotAllOk;
    }
    return ExitCode::Done;
}

}  // namespace tellaris
