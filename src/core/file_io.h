#pragma once

#include <optional>
#include <string>

namespace tellaris {

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

}  // namespace tellaris
