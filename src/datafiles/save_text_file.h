#pragma once

#include <string>
#include <vector>

#include "session/run_context.h"

namespace tellaris {

// Writes text + CR LF as the whole content of each file, replacing an earlier file in one step so that
// it is never left half-written; one flush to disk serves them all, before any replaces its earlier
// file. For each path true when that file was NOT saved; an empty path is not saved and not logged,
// every other failure is logged with " SaveError: ".
std::vector<bool> SaveTextFiles(const RunContext& ctx, const std::vector<std::string>& paths, const std::string& text);

// SaveTextFiles for one file: true when it was NOT saved.
bool SaveTextFile(const RunContext& ctx, const std::string& path, const std::string& text);

// True when the file can be opened for reading (a folder is not a file).
bool FileExists(const std::string& path);

}  // namespace tellaris
