#pragma once

#include <string>

#include "core/column_totals.h"
#include "report/report_state.h"

namespace tellaris {

// The kinds of WriteAnalyse, by their numbers.
enum class AnalyseKind {
    Clear = 0,    // empties the report
    Stamped = 1,  // stamp, a space, text
    EmptyLine = 2,
    Plain = 3,           // the text unchanged
    FinishAndMail = 99,  // footer, then the mail when it is due
};

// Whether a line counts towards the failures that make a report worth mailing.
enum class Counted : bool { No = false, Yes = true };

void WriteAnalyse(const ReportContext& ctx, const std::string& text, AnalyseKind kind, int location, Counted counted);

// Begins a location's report for one attempt: header, banner, empty line, "Connect to location ".
void BeginAnalyse(const ReportContext& ctx, int location);

// After a day's counts were saved: a line for watched channels that counted nothing on a watched weekday.
void CheckZeroCounts(const ReportContext& ctx, int location, const LocalDateTime& day, const std::string& dayText,
                     const ColumnTotals& totals);

}  // namespace tellaris
