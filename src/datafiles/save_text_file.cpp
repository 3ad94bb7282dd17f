/*
 * Writes one text to several paths as a single SaveBatch and gives each path its own outcome; a
 * small probe tells whether a file can be opened. An error can arise when a path is added or when
 * the batch is committed, and both kinds land in one list that runs parallel to the paths.
 */
#include "datafiles/save_text_file.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/save_batch.h"
#include "datafiles/count_lines.h"

namespace tellaris {

std::vector<SaveOutcome> SaveTextFiles(FileSystem& files, const std::vector<std::string>& paths,
                                       const std::string& text) {
    std::vector<SaveOutcome> outcomes(paths.size());
    std::vector<std::optional<std::string>> errors(paths.size());
    SaveBatch batch(files);
    const std::string bytes = text + LineEnd;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!paths[i].empty()) errors[i] = batch.add(paths[i], bytes);
    }
    // Failures come back by path, not by position, so a path given twice gets the error in both
    // places. An error already noted by add is kept.
    for (const SaveFailure& failure : batch.commit()) {
        for (std::size_t i = 0; i < paths.size(); ++i) {
            if (paths[i] == failure.path && !errors[i]) errors[i] = failure.error;
        }
    }
    for (std::size_t i = 0; i < paths.size(); ++i) {
        outcomes[i].saved = !paths[i].empty() && !errors[i];
        if (errors[i]) outcomes[i].error = *errors[i];
    }
    return outcomes;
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
