#include "startup/folder_problem.h"

#include <atomic>
#include <filesystem>
#include <random>

namespace tellaris {

namespace fs = std::filesystem;

namespace {

// Whether a file can be made in the folder: a probe file is made and removed again.
bool CanWriteIn(FileSystem& files, const fs::path& folder) {
    static std::atomic<unsigned> serial{0};
    const std::string name =
        ".tellaris-check-" + std::to_string(std::random_device{}()) + "-" + std::to_string(++serial);
    const std::string probe = (folder / name).string();
    const bool written = !files.append(probe, "");
    files.remove(probe);
    return written;
}

}  // namespace

std::optional<std::string> FolderProblem(FileSystem& files, const std::string& path, const std::string& baseFolder) {
    if (path.empty()) return "no folder is given";
    fs::path folder = fs::path(path).lexically_normal();
    if (folder.is_relative()) folder = (fs::path(baseFolder) / folder).lexically_normal();
    if (!folder.has_filename() && folder.has_parent_path()) folder = folder.parent_path();

    // The paths are only taken apart here; every look at the disk goes through files.
    fs::path existing = folder;
    FileStatus found = files.status(existing.string());
    // A level that cannot be looked at (no search permission above it) is judged by the one above.
    while (found.kind == FileStatus::Kind::Missing || found.kind == FileStatus::Kind::Failed) {
        if (!existing.has_parent_path() || existing.parent_path() == existing)
            return "no part of " + folder.string() + " exists";
        existing = existing.parent_path();
        found = files.status(existing.string());
    }
    if (found.kind != FileStatus::Kind::Folder) {
        return existing == folder ? folder.string() + " is a file, not a folder"
                                  : "cannot be made: " + existing.string() + " is a file, not a folder";
    }
    if (CanWriteIn(files, existing)) return std::nullopt;
    return existing == folder ? "files cannot be written in " + folder.string()
                              : "cannot be made: nothing can be written in " + existing.string();
}

}  // namespace tellaris
