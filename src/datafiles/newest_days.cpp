/*
 * Runs the whole day record search ahead of the writing and notes from which scan state each
 * record that gives a file is found. A selection is returned only when there are more of them than
 * MemoryFileLimit.
 */
#include "datafiles/newest_days.h"

#include "datafiles/count_file_names.h"
#include "datafiles/day_record.h"
#include "datafiles/memory_file_rules.h"

namespace tellaris {

std::vector<ScanState> NewestDayStarts(ImageBytes image, const ScanState& runStart, const Location& loc,
                                       const LocalDateTime& pcDate) {
    std::vector<ScanState> written;  // the state before each search that finds a record giving a file
    bool firstWritten = false;
    ScanState scan = runStart;
    for (bool first = true;; first = false) {
        // NextDayRecord moves scan on, so the state that leads to this record has to be copied
        // before the call.
        const ScanState before = scan;
        const DayRecordFound found = NextDayRecord(image, scan);
        if (found.firstBlock == 0) break;
        const DayRecordHeader& h = found.header;
        const std::string fileDate = FileDateOf(h.Year, h.Month, h.Day);
        if (SkipsTodaysRecord(loc, CountFileName("DF", fileDate, loc.LOCATIONCODE), pcDate)) continue;
        written.push_back(before);
        if (first) firstWritten = true;
    }
    if (written.size() <= static_cast<std::size_t>(MemoryFileLimit)) return {};
    std::vector<ScanState> newest;
    if (firstWritten) newest.push_back(written.front());
    // With 60 states and the first record among them, the first and the last 49 stay and the 2nd
    // to the 11th drop out.
    const std::size_t rest = MemoryFileLimit - newest.size();
    newest.insert(newest.end(), written.end() - static_cast<std::ptrdiff_t>(rest), written.end());
    return newest;
}

}  // namespace tellaris
