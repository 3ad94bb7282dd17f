/*
 * Builds the DF file of the current day from the counts read so far and saves it at once, without
 * a batch. The name takes the PC's date, and the stamps follow from the start and interval that
 * came with the data.
 */
#include <exception>

#include "datafiles/count_file_names.h"
#include "datafiles/count_lines.h"
#include "datafiles/count_writers.h"
#include "datafiles/day_counts.h"
#include "datafiles/df_file_text.h"
#include "datafiles/save_count_file.h"

namespace tellaris {

WriterResult WriteDayFileToday(const TodayData& today, const Location& loc, const WriterSetup& setup) {
    WriterResult result;
    try {
        const CountTable counts = LoadTodayCounts(today.bytes, loc, today.TodayIntervals);
        const std::string lines =
            BuildDataLines(counts, loc, today.TodayIntervals, TodayStamps(today.TodayStart, today.TodayIntervalMinutes),
                           result.totals, AppendDfDataLine);
        const std::string name = CountFileName("DF", FileDateOf(setup.pcDate), loc.LOCATIONCODE);
        const std::string text = DfHeadText(loc, name, TypeDigits(loc)) + lines;
        // One saved copy is enough for code 1; a copy that failed beside it shows in the result's
        // saveFailed, not in the code.
        result.code = SaveCountFile(setup, loc, name, text, loc.CSVFILE == "1", result).any() ? 1 : 0;
    } catch (const std::exception& e) {
        result.code = -1;
        result.error = std::string("WriteDayFileToday: ") + e.what();
    }
    return result;
}

}  // namespace tellaris
