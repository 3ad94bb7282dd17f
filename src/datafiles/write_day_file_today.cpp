#include <exception>

#include "core/error_rule.h"
#include "datafiles/count_file_names.h"
#include "datafiles/count_lines.h"
#include "datafiles/count_source.h"
#include "datafiles/count_writers.h"
#include "datafiles/day_counts.h"
#include "datafiles/df_file_text.h"
#include "datafiles/save_count_file.h"

namespace tellaris {

int WriteDayFileToday(AppContext& ctx, int location, ColumnTotals& totals) {
    try {
        const Location& loc = ctx.table.location(location);
        const LocationSession& ses = ctx.table.session(location);
        const CountTable counts = LoadTodayCounts(CountBytes(ctx, location, CountSource::TodayReply), loc, ses.TodayIntervals);
        const std::string lines = BuildDataLines(counts, loc, ses.TodayIntervals,
                                                 TodayStamps(ses.TodayStart, ses.TodayIntervalMinutes), totals, AppendDfDataLine);
        const std::string name = CountFileName("DF", FileDateOf(ctx.platform.clock->now()), loc.LOCATIONCODE);
        const std::string text = DfHeadText(loc, name, TypeDigits(loc)) + lines;
        return SaveCountFile(ctx, location, name, text, loc.CSVFILE == "1").any() ? 1 : 0;
    } catch (const std::exception& e) {
        ReportError(ctx, std::string("WriteDayFileToday: ") + e.what());
        return -1;
    }
}

}  // namespace tellaris
