/*
 * Zeroes the run's whole count table, including the totals row.
 */
#include "datafiles/count_table.h"

namespace tellaris {

void ClearCountTable(const RunContext& ctx) {
    for (auto& row : ctx.run.Counts) row.fill(0.0);
}

}  // namespace tellaris
