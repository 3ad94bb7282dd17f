/*
 * Writes the current day's counts as an MA file and saves it at once. It follows the same path as
 * the DF file of today, from counts to lines to name to save, but its text has no head and the
 * data copy is always asked for.
 */
#include <exception>

#include "core/text.h"
#include "datafiles/count_file_names.h"
#include "datafiles/count_lines.h"
#include "datafiles/count_writers.h"
#include "datafiles/day_counts.h"
#include "datafiles/ma_file_text.h"
#include "datafiles/save_count_file.h"

namespace tellaris {

WriterResult WriteMaFileToday(const TodayData& today, const Location& loc, const WriterSetup& setup) {
    WriterResult result;
    try {
        const LocalDateTime& pcDate = setup.pcDate;
        const CountTable counts = LoadTodayCounts(today.bytes, loc, today.TodayIntervals);
        // The same for each line of the file, so they are put together once; the lambda below
        // passes them along, as BuildDataLines hands its callback just the text, the stamp and the
        // row.
        const MaLineFields fields{TwoDigits(pcDate.day), TwoDigits(pcDate.month), std::to_string(pcDate.year),
                                  MaIdentifier(loc, true)};
        const std::string lines =
            BuildDataLines(counts, loc, today.TodayIntervals, TodayStamps(today.TodayStart, today.TodayIntervalMinutes),
                           result.totals, [&](std::string& text, const std::string& stamp, const OutputRow& row) {
                               AppendMaDataLine(text, fields, stamp, row);
                           });
        const std::string name = CountFileName("MA", FileDateOf(pcDate), loc.LOCATIONCODE);
        result.code = SaveCountFile(setup, loc, name, lines, true, result).any() ? 1 : 0;
    } catch (const std::exception& e) {
        result.code = -1;
        result.error = std::string("WriteMaFileToday: ") + e.what();
    }
    return result;
}

}  // namespace tellaris
