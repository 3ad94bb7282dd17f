#pragma once

#include <string>

namespace tellaris {

// Whether a file was saved, and when not, the system's description of the error (none for an empty path).
struct SaveOutcome {
    bool saved = false;
    std::string error;
};

// Writes text + CR LF as the file's whole content, replacing an earlier file in one step so that it is
// never left half-written. An empty path is not saved.
SaveOutcome SaveTextFile(const std::string& path, const std::string& text);

// True when the file can be opened for reading (a folder is not a file).
bool FileExists(const std::string& path);

}  // namespace tellaris
