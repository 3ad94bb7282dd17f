#include "datafiles/memory_file_rules.h"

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
                                    const HeldSaves& held) {
    if (SkipsTodaysRecord(loc, fileName, setup.pcDate)) return MemoryFileDecision::SkipToday;
    const bool today = IsTodaysFile(fileName, setup.pcDate);
    if (today || loc.OVERWRITE != "0") return MemoryFileDecision::Write;
    const std::string existing = DefaultBackupFolder(setup.settings, loc) + fileName;
    if (!FileExists(existing) && !held.holds(existing)) return MemoryFileDecision::Write;
    return MemoryFileDecision::KeepExisting;
}

}  // namespace tellaris
