#include <exception>

#include "core/error_rule.h"
#include "datafiles/count_file_names.h"
#include "datafiles/count_lines.h"
#include "datafiles/count_source.h"
#include "datafiles/count_writers.h"
#include "datafiles/day_counts.h"
#include "datafiles/df_file_text.h"
#include "datafiles/memory_file_rules.h"
#include "datafiles/save_count_file.h"

namespace tellaris {

int WriteDayFileFromMemory(AppContext& ctx, int location, ColumnTotals& totals, std::string& dateText) {
    try {
        const Location& loc = ctx.table.location(location);
        std::string searchError;
        const auto record = LoadNextRecordCounts(CountBytes(ctx, location, CountSource::MemoryImage), loc,
                                                 ctx.table.session(location).scan, BalancingFactor::Exact, searchError);
        if (!record) {
            if (!searchError.empty()) ReportError(ctx, searchError);
            return -1;
        }
        const DayRecordHeader& day = record->header;
        const std::string lines = BuildDataLines(record->counts, loc, IntervalCount(day), RecordStamps(day), totals, AppendDfDataLine);
        const std::string name =
            CountFileName("DF", FileDateOf(day.Year, day.Month, day.Day), loc.LOCATIONCODE);
        dateText = RecordDateText(day);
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
