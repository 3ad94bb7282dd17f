#pragma once

#include <string>

#include "datafiles/count_writers.h"
#include "datafiles/writer_setup.h"
#include "startup/location.h"

namespace tellaris {

// Which copies of a count file were saved.
struct SavedCopies {
    bool backup = false;
    bool data = false;
    bool any() const { return backup || data; }
};

// Chooses the folders, then saves the backup copy and, when toDataFolder, the data copy. What it meets
// goes to the writer's notices; a copy that could not be saved marks the result (saveFailed).
SavedCopies SaveCountFile(const WriterSetup& setup, const Location& loc, const std::string& fileName,
                          const std::string& text, bool toDataFolder, WriterResult& result);

}  // namespace tellaris
