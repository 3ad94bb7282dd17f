#include <exception>

#include "core/error_rule.h"
#include "core/text.h"
#include "datafiles/count_file_names.h"
#include "datafiles/count_lines.h"
#include "datafiles/count_source.h"
#include "datafiles/count_writers.h"
#include "datafiles/day_counts.h"
#include "datafiles/ma_file_text.h"
#include "datafiles/save_count_file.h"

namespace tellaris {

int WriteMaFileToday(AppContext& ctx, int location, ColumnTotals& totals) {
    try {
        const LocalDateTime pcDate = ctx.platform.clock->now();
        const Location& loc = ctx.table.location(location);
        const LocationSession& ses = ctx.table.session(location);
        const CountTable counts = LoadTodayCounts(CountBytes(ctx, location, CountSource::TodayReply), loc, ses.TodayIntervals);
        const MaLineFields fields{TwoDigits(pcDate.day), TwoDigits(pcDate.month), std::to_string(pcDate.year),
                                  MaIdentifier(loc, true)};
        const std::string lines =
            BuildDataLines(counts, loc, ses.TodayIntervals, TodayStamps(ses.TodayStart, ses.TodayIntervalMinutes), totals,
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
