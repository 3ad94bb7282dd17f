#include "startup/metrics_path.h"

#include <filesystem>

#include "startup/program_files.h"

namespace tellaris {

namespace fs = std::filesystem;

namespace {

// The folder with every link and "." or ".." resolved, as far as it exists. The paths are only taken
// apart here; every look at the disk goes through files.
fs::path Resolved(FileSystem& files, const fs::path& folder) {
    fs::path resolved = fs::path(files.resolved(folder.string())).lexically_normal();
    if (!resolved.has_filename() && resolved.has_parent_path()) resolved = resolved.parent_path();
    return resolved;
}

}  // namespace

std::optional<std::string> MetricsPathProblem(FileSystem& files, const std::string& path,
                                              const std::string& programFolder) {
    const FileStatus there = files.status(path);
    if (there.link || there.kind == FileStatus::Kind::Folder || there.kind == FileStatus::Kind::Other)
        return "is not a regular file";

    // A rename replaces the name in the folder it resolves to, whatever the path's links and dots.
    const fs::path file(path);
    const fs::path folder = Resolved(files, file.parent_path().empty() ? fs::path(".") : file.parent_path());
    const fs::path home = Resolved(files, programFolder);
    const fs::path within = folder.lexically_relative(home);
    if (!within.empty() && *within.begin() == LastCallsFolderName)
        return std::string("is in the folder ") + LastCallsFolderName + " of the records of the last calls";
    if (folder != home) return std::nullopt;
    for (const char* own : {SettingsFileName, BookFileName, LogFileName, LockFileName, LastCallsFolderName}) {
        if (file.filename() == own) return std::string("is the program folder's own ") + own;
    }
    return std::nullopt;
}

}  // namespace tellaris
