#pragma once

#include <string>

#include "core/app_context.h"

namespace tellaris {

// Kinds of WriteAnalyse: 0 empties the report, 1 stamped line, 2 empty line, 3 plain line, 99 finish and mail.
void WriteAnalyse(AppContext& ctx, const std::string& text, int kind, int location, int counted);

// Begins a location's report for one attempt: header, banner, empty line, "Connect to location ".
void BeginAnalyse(AppContext& ctx, int location);

// After a day's counts were saved: a line for watched channels that counted nothing on a watched weekday.
void CheckZeroCounts(AppContext& ctx, int location, const LocalDateTime& day, const std::string& dayText,
                     const ColumnTotals& totals);

}  // namespace tellaris
