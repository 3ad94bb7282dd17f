#include "datafiles/save_text_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/file_io.h"
#include "datafiles/count_lines.h"
#include "report/session_log.h"

namespace tellaris {

bool SaveTextFile(const RunContext& ctx, const std::string& path, const std::string& text) {
    if (path.empty()) return true;
    if (const auto error = ReplaceFile(path, text + LineEnd)) {
        WriteLog(ctx, path + " SaveError: " + *error, LogKind::Stamped);
        return true;
    }
    return false;
}

bool FileExists(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

}  // namespace tellaris
