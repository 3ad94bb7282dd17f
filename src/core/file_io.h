#pragma once

#include <optional>
#include <string>

namespace tellaris {

// Appends bytes to a file, creating it when absent; the file is closed again before returning.
// On failure returns the system's description of the error.
std::optional<std::string> AppendToFile(const std::string& path, const std::string& bytes);

// Replaces a file's content in one step, so that a reader, or a program killed meanwhile, sees the
// old or the new bytes, never half: a new file appears complete, an existing one is replaced by a
// rename. (No fsync: a fleet run writes thousands of files.)
// On failure the earlier file is untouched and the system's description of the error is returned.
std::optional<std::string> ReplaceFile(const std::string& path, const std::string& bytes);

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

}  // namespace tellaris
