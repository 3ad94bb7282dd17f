#pragma once

#include <optional>
#include <string>

#include "platform/file_system.h"

namespace tellaris {

// Why the program could not make or write files in the folder path, or nothing when it can. A relative
// path is taken relative to baseFolder, as the program takes it. Nothing is made: a missing folder is
// judged by the deepest folder above it that exists, where the first missing level would be made.
std::optional<std::string> FolderProblem(FileSystem& files, const std::string& path, const std::string& baseFolder);

}  // namespace tellaris
