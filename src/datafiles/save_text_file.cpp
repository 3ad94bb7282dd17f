#include "datafiles/save_text_file.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/file_io.h"
#include "platform/save_batch.h"
#include "datafiles/count_lines.h"
#include "report/session_log.h"

namespace tellaris {

std::vector<bool> SaveTextFiles(const RunContext& ctx, const std::vector<std::string>& paths, const std::string& text) {
    std::vector<std::optional<std::string>> errors(paths.size());
    SaveBatch batch(*ctx.platform.files);
    const std::string bytes = text + LineEnd;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!paths[i].empty()) errors[i] = batch.add(paths[i], bytes);
    }
    for (const SaveFailure& failure : batch.commit()) {
        for (std::size_t i = 0; i < paths.size(); ++i) {
            if (paths[i] == failure.path && !errors[i]) errors[i] = failure.error;
        }
    }
    // Logged once no file is open: a stamped line lets events run.
    std::vector<bool> notSaved(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        notSaved[i] = paths[i].empty() || errors[i].has_value();
        if (errors[i]) WriteLog(ctx, paths[i] + " SaveError: " + *errors[i], LogKind::Stamped);
    }
    return notSaved;
}

bool SaveTextFile(const RunContext& ctx, const std::string& path, const std::string& text) {
    return SaveTextFiles(ctx, {path}, text).front();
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
