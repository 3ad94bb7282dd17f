#include <exception>

#include "datafiles/count_file_names.h"
#include "datafiles/count_writers.h"
#include "datafiles/memory_file_rules.h"
#include "datafiles/output/output_format.h"
#include "datafiles/save_count_file.h"

namespace tellaris {

namespace {

struct FileOfDay {
    std::string name;
    std::string text;
};

// The format's file of the day; the values written go to the result's totals.
FileOfDay MakeFile(const OutputFormat& format, const CountDay& day, const Location& loc, WriterResult& result) {
    const CountTable counts = CountsOf(day, loc, format.memoryFactor);
    const std::string name = CountFileName(format.prefix, FileDateOf(day.day), loc.LOCATIONCODE);
    return {name, format.text(day, counts, loc, name, result.totals)};
}

std::string ErrorOf(const OutputFormat& format, const char* source, const std::exception& e) {
    return std::string("Write") + format.writerName + source + ": " + e.what();
}

// Today's file, saved before it returns: 1 when a copy of it was saved, 0 when none was.
WriterResult WriteToday(const OutputFormat& format, const TodayData& today, const Location& loc,
                        const WriterSetup& setup) {
    WriterResult result;
    try {
        const FileOfDay file = MakeFile(format, TodayCountDay(today, setup.pcDate), loc, result);
        result.code = SaveCountFile(setup, loc, file.name, file.text, format.toDataFolder(loc), result).any() ? 1 : 0;
    } catch (const std::exception& e) {
        result.code = -1;
        result.error = ErrorOf(format, "Today", e);
    }
    return result;
}

// The file of the next day record, held with the step's other files; 2 when it is today's and TODAY is not
// "1", 1 when it is held or needs no writing, -1 when there is no further record.
WriterResult WriteFromMemory(const OutputFormat& format, ImageBytes image, ScanState& scan, const Location& loc,
                             const WriterSetup& setup, HeldSaves& held) {
    WriterResult result;
    try {
        // No further record: -1, with the search's error when one ended it.
        const auto day = NextMemoryCountDay(image, scan, result.error);
        if (!day) return result;
        const FileOfDay file = MakeFile(format, *day, loc, result);
        result.day = day->day;
        const MemoryFileDecision decision = DecideMemoryFile(setup, loc, file.name, day->intervals, held);
        switch (decision) {
            case MemoryFileDecision::SkipToday: result.code = 2; return result;
            case MemoryFileDecision::KeepExisting: result.code = 1; return result;
            case MemoryFileDecision::Write:
            case MemoryFileDecision::WriteUnlessHeldSaved: break;
        }
        const std::string guard =
            decision == MemoryFileDecision::WriteUnlessHeldSaved ? OverwriteGuard(setup, loc, file.name) : "";
        // Saved with the step's other files; a failed save is reported then, and the day counts as handled
        // all the same.
        HoldCountFile(setup, loc, file.name, file.text, format.toDataFolder(loc), result, held, guard);
        result.code = 1;
    } catch (const std::exception& e) {
        result.code = -1;
        result.error = ErrorOf(format, "FromMemory", e);
    }
    return result;
}

}  // namespace

WriterResult WriteDayFileToday(const TodayData& today, const Location& loc, const WriterSetup& setup) {
    return WriteToday(DfFormat, today, loc, setup);
}

WriterResult WriteDayFileFromMemory(ImageBytes image, ScanState& scan, const Location& loc, const WriterSetup& setup,
                                    HeldSaves& held) {
    return WriteFromMemory(DfFormat, image, scan, loc, setup, held);
}

WriterResult WriteMaFileToday(const TodayData& today, const Location& loc, const WriterSetup& setup) {
    return WriteToday(MaFormat, today, loc, setup);
}

WriterResult WriteMaFileFromMemory(ImageBytes image, ScanState& scan, const Location& loc, const WriterSetup& setup,
                                   HeldSaves& held) {
    return WriteFromMemory(MaFormat, image, scan, loc, setup, held);
}

}  // namespace tellaris
