#pragma once

#include <string>

#include "datafiles/count_writers.h"
#include "datafiles/writer_setup.h"
#include "platform/held_saves.h"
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

// As SaveCountFile, but the copies are held to be saved in one batch: a folder that cannot be made goes
// to the notices now, the outcome of the saves comes with the batch (HeldCountFilesResult). With a guard,
// the copies are saved only if the held file at guard is not (HeldSaves::add).
void HoldCountFile(const WriterSetup& setup, const Location& loc, const std::string& fileName, const std::string& text,
                   bool toDataFolder, WriterResult& result, HeldSaves& held, const std::string& guard = {});

// The outcome of a batch of held copies (HeldSaves::commit): a SaveError notice for each copy not saved,
// in the order the copies were held, and saveFailed when there is one; its code is 1 when all were saved.
WriterResult HeldCountFilesResult(const std::vector<SaveFailure>& failures);

}  // namespace tellaris
