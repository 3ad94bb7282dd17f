/*
 * Tells whether a folder could be used by climbing from it to the nearest level that exists and
 * trying to make a file there. The texts differ by whether that level is the folder itself or one
 * above it.
 */
#include "startup/folder_problem.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

namespace tellaris {

namespace fs = std::filesystem;

namespace {

// Whether a file can be made in the folder: a probe file is made and removed again.
bool CanWriteIn(const fs::path& folder) {
    // The serial keeps names apart within a process, the random number between processes.
    static std::atomic<unsigned> serial{0};
    const std::string name =
        ".tellaris-check-" + std::to_string(std::random_device{}()) + "-" + std::to_string(++serial);
    const fs::path probe = folder / name;
    bool written = false;
    {
        std::ofstream out(probe, std::ios::binary);
        // Tests only that the file could be opened; no data is written. The block closes the
        // stream before the file is removed.
        written = static_cast<bool>(out);
    }
    std::error_code ignored;
    fs::remove(probe, ignored);
    return written;
}

}  // namespace

std::optional<std::string> FolderProblem(const std::string& path, const std::string& baseFolder) {
    if (path.empty()) return "no folder is given";
    fs::path folder = fs::path(path).lexically_normal();
    if (folder.is_relative()) folder = (fs::path(baseFolder) / folder).lexically_normal();
    // "/data/backup/" becomes "/data/backup"; with the slash kept, the first step up would give
    // the same folder and the comparisons with existing below would fail.
    if (!folder.has_filename() && folder.has_parent_path()) folder = folder.parent_path();

    std::error_code error;
    fs::path existing = folder;
    while (!fs::exists(existing, error)) {
        // The root is its own parent, so without this test the loop might never end.
        if (!existing.has_parent_path() || existing.parent_path() == existing)
            return "no part of " + folder.string() + " exists";
        existing = existing.parent_path();
    }
    if (!fs::is_directory(existing, error)) {
        return existing == folder ? folder.string() + " is a file, not a folder"
                                  : "cannot be made: " + existing.string() + " is a file, not a folder";
    }
    if (CanWriteIn(existing)) return std::nullopt;
    return existing == folder ? "files cannot be written in " + folder.string()
                              : "cannot be made: nothing can be written in " + existing.string();
}

}  // namespace tellaris
