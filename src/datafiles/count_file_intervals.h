#pragma once

#include <optional>
#include <string>

#include "platform/file_system.h"
#include "startup/location.h"

namespace tellaris {

// The intervals a count file's bytes hold: its non-empty lines after the first headLines lines.
int IntervalsInCountFile(const std::string& bytes, int headLines);

// The intervals the location's count file at path holds, DF or MA by its name, with the head a DF file of
// the location has; none when the file cannot be read.
std::optional<int> IntervalsOnFile(FileSystem& files, const std::string& path, const Location& loc);

}  // namespace tellaris
