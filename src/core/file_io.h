#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace tellaris {

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// The file's length in bytes; 0 when it is not there or cannot be looked at.
std::size_t FileLength(const std::string& path);

}  // namespace tellaris
