#pragma once

#include <string>

#include "session/run_context.h"

namespace tellaris {

// Writes text + CR LF as the file's whole content, replacing an earlier file in one step so that it is
// never left half-written. True when the file was NOT saved; the failure is logged with " SaveError: ".
bool SaveTextFile(const RunContext& ctx, const std::string& path, const std::string& text);

// True when the file can be opened for reading (a folder is not a file).
bool FileExists(const std::string& path);

}  // namespace tellaris
