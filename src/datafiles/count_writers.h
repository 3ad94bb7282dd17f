#pragma once

#include <string>

#include "core/column_totals.h"
#include "session/run_context.h"

namespace tellaris {

// The four count file writers. Results: 1 done, 0 nothing saved, 2 skipped, -1 no further day or error.
// The caller zeroes totals before each call; the writer adds every value it writes.
int WriteDayFileToday(const RunContext& ctx, int location, ColumnTotals& totals);
int WriteDayFileFromMemory(const RunContext& ctx, int location, ColumnTotals& totals, std::string& dateText);
int WriteMaFileToday(const RunContext& ctx, int location, ColumnTotals& totals);
int WriteMaFileFromMemory(const RunContext& ctx, int location, ColumnTotals& totals, std::string& dateText);

}  // namespace tellaris
