#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"

namespace tellaris {

// Whether a file was saved, and when not, the system's description of the error (none for an empty path).
struct SaveOutcome {
    bool saved = false;
    std::string error;
};

// Writes text + CR LF as the whole content of each file, replacing an earlier file in one step so that
// it is never left half-written; one flush to disk serves them all, before any replaces its earlier
// file. An empty path is not saved. The outcomes are in the order of the paths.
std::vector<SaveOutcome> SaveTextFiles(FileSystem& files, const std::vector<std::string>& paths,
                                       const std::string& text);

// True when the file is a regular file that can be opened for reading: a folder, a FIFO or a device is not.
bool FileExists(FileSystem& files, const std::string& path);

}  // namespace tellaris
