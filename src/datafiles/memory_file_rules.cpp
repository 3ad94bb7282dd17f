/*
 * Decides whether a day record from a logger's memory becomes a file, by its date, the location's
 * options and what is on disk or held. DecideMemoryFile settles today's record first, then takes
 * from OverwriteGuard the one path that its disk and held checks share. Nothing is written here.
 */
#include "datafiles/memory_file_rules.h"

#include "datafiles/count_file_intervals.h"
#include "datafiles/count_file_names.h"
#include "datafiles/output_folders.h"
#include "datafiles/save_text_file.h"

namespace tellaris {

bool IsTodaysFile(const std::string& fileName, const LocalDateTime& pcDate) {
    return FileDateOfName(fileName) == FileDateOf(pcDate);
}

bool SkipsTodaysRecord(const Location& loc, const std::string& fileName, const LocalDateTime& pcDate) {
    return loc.TODAY != "1" && IsTodaysFile(fileName, pcDate);
}

MemoryFileDecision DecideMemoryFile(const WriterSetup& setup, const Location& loc, const std::string& fileName,
                                    int recordIntervals, const HeldSaves& held) {
    if (SkipsTodaysRecord(loc, fileName, setup.pcDate)) return MemoryFileDecision::SkipToday;
    const bool today = IsTodaysFile(fileName, setup.pcDate);
    // Today's file is replaced even with OVERWRITE "0", so only past days reach the disk check.
    if (today || loc.OVERWRITE != "0") return MemoryFileDecision::Write;
    const std::string existing = OverwriteGuard(setup, loc, fileName);
    // A part day on disk, saved before the day was over, gives way to the whole day.
    if (FileExists(setup.files, existing))
        return OnFileWhole(setup, loc, fileName, recordIntervals) ? MemoryFileDecision::KeepExisting
                                                                  : MemoryFileDecision::Write;
    return held.holds(existing) ? MemoryFileDecision::WriteUnlessHeldSaved : MemoryFileDecision::Write;
}

bool OnFileWhole(const WriterSetup& setup, const Location& loc, const std::string& fileName, int recordIntervals) {
    const std::optional<int> intervals = IntervalsOnFile(setup.files, OverwriteGuard(setup, loc, fileName), loc);
    // With 24 recordIntervals a file of 24 counts as whole and one of 20 does not; without an
    // interval count the day is not whole either.
    return intervals && *intervals >= recordIntervals;
}

std::string OverwriteGuard(const WriterSetup& setup, const Location& loc, const std::string& fileName) {
    // SUBBAKPATH plays no part, even where it sends the backup elsewhere.
    return DefaultBackupFolder(setup.settings, loc) + fileName;
}

}  // namespace tellaris
