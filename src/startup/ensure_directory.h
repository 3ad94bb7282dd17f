#pragma once

#include <string>

#include "platform/file_system.h"

namespace tellaris {

// Checks a directory level by level and creates missing levels. True means failure, and then path is
// left exactly as passed in; on success path becomes the full directory path ending in '/'.
// A relative path is taken relative to baseFolder (the program folder).
bool EnsureDirectory(FileSystem& files, std::string& path, const std::string& baseFolder = {});

}  // namespace tellaris
