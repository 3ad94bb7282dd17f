#include <exception>

#include "platform/error_rule.h"
#include "core/text.h"
#include "datafiles/count_file_names.h"
#include "datafiles/count_lines.h"
#include "datafiles/count_writers.h"
#include "datafiles/day_counts.h"
#include "datafiles/ma_file_text.h"
#include "datafiles/save_count_file.h"

namespace tellaris {

int WriteMaFileToday(const RunContext& ctx, int location, ColumnTotals& totals) {
    try {
        const LocalDateTime pcDate = ctx.platform.clock->now();
        LoadTodayCounts(ctx, location);
        const Location& loc = ctx.table.location(location);
        const LocationSession& ses = ctx.run.session(location);
        const MaLineFields fields{TwoDigits(pcDate.day), TwoDigits(pcDate.month), std::to_string(pcDate.year),
                                  MaIdentifier(loc, true)};
        const std::string lines =
            BuildDataLines(ctx, loc, ses.TodayIntervals, TodayStamps(ses), totals,
                           [&](std::string& text, const std::string& stamp, const OutputRow& row) {
                               AppendMaDataLine(text, fields, stamp, row);
                           });
        const std::string name = CountFileName("MA", FileDateOf(pcDate), loc.LOCATIONCODE);
        return SaveCountFile(ctx, location, name, lines, true).any() ? 1 : 0;
    } catch (const std::exception& e) {
        ReportError(ctx, std::string("WriteMaFileToday: ") + e.what());
        return -1;
    }
}

}  // namespace tellaris
