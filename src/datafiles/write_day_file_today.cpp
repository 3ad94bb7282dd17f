#include <exception>

#include "platform/error_rule.h"
#include "datafiles/count_file_names.h"
#include "datafiles/count_lines.h"
#include "datafiles/count_writers.h"
#include "datafiles/day_counts.h"
#include "datafiles/df_file_text.h"
#include "datafiles/save_count_file.h"

namespace tellaris {

int WriteDayFileToday(const RunContext& ctx, int location, ColumnTotals& totals) {
    try {
        LoadTodayCounts(ctx, location);
        const Location& loc = ctx.table.location(location);
        const LocationSession& ses = ctx.run.session(location);
        const std::string lines = BuildDataLines(ctx, loc, ses.TodayIntervals, TodayStamps(ses), totals, AppendDfDataLine);
        const std::string name = CountFileName("DF", FileDateOf(ctx.platform.clock->now()), loc.LOCATIONCODE);
        const std::string text = DfHeadText(loc, name, TypeDigits(loc)) + lines;
        return SaveCountFile(ctx, location, name, text, loc.CSVFILE == "1").any() ? 1 : 0;
    } catch (const std::exception& e) {
        ReportError(ctx, std::string("WriteDayFileToday: ") + e.what());
        return -1;
    }
}

}  // namespace tellaris
