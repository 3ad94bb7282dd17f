/*
 * Writes the DF file for a location's next day record and tells the caller how it went: 1 when the
 * day is handled, 2 when today's record is skipped, -1 when there is no record or an exception
 * ended the work.
 */
#include <exception>

#include "platform/error_rule.h"
#include "datafiles/count_file_names.h"
#include "datafiles/count_lines.h"
#include "datafiles/count_writers.h"
#include "datafiles/day_counts.h"
#include "datafiles/df_file_text.h"
#include "datafiles/memory_file_rules.h"
#include "datafiles/save_count_file.h"

namespace tellaris {

int WriteDayFileFromMemory(const RunContext& ctx, int location, ColumnTotals& totals, std::string& dateText) {
    try {
        const auto record = LoadNextRecordCounts(ctx, location, BalancingFactor::Exact);
        // The end of the records gives -1 without a report from here; the handler below reports
        // before it returns the same code.
        if (!record) return -1;
        const Location& loc = ctx.table.location(location);
        const std::string lines = BuildDataLines(ctx, loc, IntervalCount(*record), RecordStamps(*record), totals, AppendDfDataLine);
        const std::string name =
            CountFileName("DF", FileDateOf(record->Year, record->Month, record->Day), loc.LOCATIONCODE);
        // Set before the decision, so the caller has the date for a skipped or kept day too.
        dateText = RecordDateText(*record);
        switch (DecideMemoryFile(ctx, loc, name, ctx.platform.clock->now())) {
            case MemoryFileDecision::SkipToday: return 2;
            case MemoryFileDecision::KeepExisting: return 1;
            case MemoryFileDecision::Write: break;
        }
        // A failed save is logged; the day counts as handled all the same.
        SaveCountFile(ctx, location, name, DfHeadText(loc, name, TypeDigits(loc)) + lines, loc.CSVFILE == "1");
        return 1;
    } catch (const std::exception& e) {
        ReportError(ctx, std::string("WriteDayFileFromMemory: ") + e.what());
        return -1;
    }
}

}  // namespace tellaris
