#include "datafiles/newest_days.h"

#include <algorithm>

#include "datafiles/count_file_names.h"
#include "datafiles/day_record.h"
#include "datafiles/ma_file_text.h"
#include "datafiles/memory_file_rules.h"

namespace tellaris {

namespace {

// A record of the run that gives a file.
struct Candidate {
    ScanState before;  // the state before the search that finds it
    int day = 0;       // YYYYMMDD
    std::string name;
    int intervals = 0;
    bool written = false;  // the writer writes its file, as against keeping the one on disk
    bool onFile = false;   // its file is on disk as a whole day
};

}  // namespace

MemoryDayChoice ChooseMemoryDays(ImageBytes image, const ScanState& runStart, const Location& loc,
                                 const WriterSetup& setup, const std::string& kind) {
    std::vector<Candidate> run;
    ScanState scan = runStart;
    for (;;) {
        const ScanState before = scan;
        const DayRecordFound found = NextDayRecord(image, scan);
        if (found.firstBlock == 0) break;
        const DayRecordHeader& h = found.header;
        const std::string name = CountFileName(kind, FileDateOf(h.Year, h.Month, h.Day), loc.LOCATIONCODE);
        if (SkipsTodaysRecord(loc, name, setup.pcDate)) continue;
        run.push_back({before, RecordFullYear(h.Year) * 10000 + h.Month * 100 + h.Day, name, IntervalCount(h)});
    }
    if (run.size() <= static_cast<std::size_t>(MemoryFileLimit)) return {};

    // Only a memory of more days than the limit has its files looked at here.
    const HeldSaves noneHeld;
    for (Candidate& c : run) {
        c.written = DecideMemoryFile(setup, loc, c.name, c.intervals, noneHeld) != MemoryFileDecision::KeepExisting;
        // With OVERWRITE "0" the decision has looked at the file already.
        c.onFile = !c.written || (loc.OVERWRITE != "0" && !IsTodaysFile(c.name, setup.pcDate) &&
                                  OnFileWhole(setup, loc, c.name, c.intervals));
    }

    // The run's positions by preference: written before kept, then the newest day; of one day the later.
    std::vector<std::size_t> order(run.size());
    for (std::size_t i = 0; i < run.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (run[a].written != run[b].written) return run[a].written;
        if (run[a].day != run[b].day) return run[a].day > run[b].day;
        return a > b;
    });
    std::vector<std::size_t> chosen(order.begin(), order.begin() + MemoryFileLimit);
    std::sort(chosen.begin(), chosen.end());

    MemoryDayChoice choice;
    for (std::size_t i : chosen) choice.starts.push_back(run[i].before);
    for (auto it = order.begin() + MemoryFileLimit; it != order.end(); ++it)
        if (!run[*it].onFile) ++choice.notOnFile;
    return choice;
}

}  // namespace tellaris
