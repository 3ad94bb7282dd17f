#pragma once

#include "session/run_context.h"

namespace tellaris {

// Rows 1..MaxIntervals of the CountTable hold intervals; row 0 holds the totals.
constexpr int MaxIntervals = 300;

// Every cell of the CountTable becomes 0.
void ClearCountTable(const RunContext& ctx);

}  // namespace tellaris
