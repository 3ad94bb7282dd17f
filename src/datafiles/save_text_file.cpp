#include "datafiles/save_text_file.h"

#include <optional>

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

bool FileExists(FileSystem& files, const std::string& path) {
    // Opened without reading a byte of it.
    return !path.empty() && files.readEnds(path, 0, 0).head.read();
}

}  // namespace tellaris
