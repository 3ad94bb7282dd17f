#include "datafiles/count_table.h"

namespace tellaris {

void ClearCountTable(AppContext& ctx) {
    for (auto& row : ctx.Counts) row.fill(0.0);
}

}  // namespace tellaris
