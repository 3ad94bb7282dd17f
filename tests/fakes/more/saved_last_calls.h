#pragma once

#include <optional>
#include <string>
#include <vector>

#include "datafiles/last_calls.h"

namespace tellaris {

// Saves a location's record at once, as a run does, its folder made first; the error of its file, none once saved.
inline std::optional<std::string> SaveLastCalls(FileSystem& files, const std::string& programFolder,
                                                const std::string& locationCode, const LastCalls& record) {
    files.makeFolder(LastCallsFolder(programFolder));
    HeldSaves held;
    HoldLastCalls(held, programFolder, locationCode, record);
    const std::vector<SaveFailure> failures = held.commit(files);
    if (failures.empty()) return std::nullopt;
    return failures.front().error;
}

}  // namespace tellaris
