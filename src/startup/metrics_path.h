#pragma once

#include <optional>
#include <string>

#include "platform/file_system.h"

namespace tellaris {

// Why a run may not put its metrics file at path: the file is replaced by a rename, which would turn a
// device or a link into a plain file, or replace the settings, the book, the log, the lock or a record.
// The reason reads after the path ("is not a regular file"); none when the path may take the file.
std::optional<std::string> MetricsPathProblem(FileSystem& files, const std::string& path,
                                              const std::string& programFolder);

}  // namespace tellaris
