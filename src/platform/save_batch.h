#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace tellaris {

// A file that could not be saved, with the system's description of the error.
struct SaveFailure {
    std::string path;
    std::string error;
};

// Files saved together: each is written in full where its name does not show it, then one flush makes
// them all durable, and only then is each put under its name, so that a crash or a power cut leaves
// every name with its old bytes or its new ones. A batch dropped before commit leaves nothing behind.
class SaveBatch {
public:
    explicit SaveBatch(FileSystem& files) : files_(files) {}

    // Writes the bytes of a file to come. On failure returns the error, and the file is not in the batch.
    // A path added again replaces its earlier bytes.
    std::optional<std::string> add(const std::string& path, const std::string& bytes);
    // Flushes the files, places each under its name, then flushes their names; returns the files that
    // were not saved. A file whose bytes could not be flushed replaces nothing.
    std::vector<SaveFailure> commit();

private:
    struct Entry {
        std::string path;
        std::unique_ptr<PendingFile> file;
    };
    FileSystem& files_;
    std::vector<Entry> entries_;
};

// Replaces a file's content in one step, flushed to disk before its name shows it: a batch of one.
// On failure the earlier file is untouched and the system's description of the error is returned.
std::optional<std::string> ReplaceFile(FileSystem& files, const std::string& path, const std::string& bytes);

}  // namespace tellaris
