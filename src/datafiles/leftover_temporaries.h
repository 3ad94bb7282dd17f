#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "startup/location.h"
#include "startup/settings.h"

namespace tellaris {

// Removes what a run killed while it replaced a count file left beside it: the temporary names of the
// DF and MA files of these locations in their data and backup folders (relative ones in the program
// folder). Only names of ended processes go, quietly: nothing is logged.
void RemoveLeftoverTemporaries(FileSystem& files, const Settings& settings, const std::string& programFolder,
                               const std::vector<const Location*>& locations);

}  // namespace tellaris
