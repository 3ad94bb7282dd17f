#include "startup/metrics_path.h"

#include <filesystem>
#include <system_error>

#include "startup/program_files.h"

namespace tellaris {

namespace fs = std::filesystem;

namespace {

// The folder with every link and "." or ".." resolved, as far as it exists.
fs::path Resolved(const fs::path& folder) {
    std::error_code ignored;
    fs::path resolved = fs::weakly_canonical(fs::absolute(folder, ignored), ignored).lexically_normal();
    if (!resolved.has_filename() && resolved.has_parent_path()) resolved = resolved.parent_path();
    return resolved;
}

}  // namespace

std::optional<std::string> MetricsPathProblem(const std::string& path, const std::string& programFolder) {
    std::error_code ignored;
    const fs::file_status status = fs::symlink_status(path, ignored);
    if (fs::exists(status) && !fs::is_regular_file(status)) return "is not a regular file";

    // A rename replaces the name in the folder it resolves to, whatever the path's links and dots.
    const fs::path file(path);
    const fs::path folder = Resolved(file.parent_path().empty() ? fs::path(".") : file.parent_path());
    const fs::path home = Resolved(programFolder);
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
