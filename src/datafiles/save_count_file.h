#pragma once

#include <string>

#include "session/run_context.h"

namespace tellaris {

// Which copies of a count file were saved.
struct SavedCopies {
    bool backup = false;
    bool data = false;
    bool any() const { return backup || data; }
};

// Chooses the folders, then saves the backup copy and, when toDataFolder, the data copy. A copy that
// could not be saved marks the location's session (SaveFailed).
SavedCopies SaveCountFile(const RunContext& ctx, int location, const std::string& fileName, const std::string& text,
                          bool toDataFolder);

}  // namespace tellaris
