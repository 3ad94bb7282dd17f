#include "datafiles/save_text_file.h"

#include <map>
#include <memory>
#include <string>

#include "platform/held_saves.h"
#include "datafiles/count_lines.h"

namespace tellaris {

std::vector<SaveOutcome> SaveTextFiles(FileSystem& files, const std::vector<std::string>& paths,
                                       const std::string& text) {
    // Saved as the memory download steps save their files (HeldSaves), in a batch of its own.
    HeldSaves held;
    const auto bytes = std::make_shared<const std::string>(text + LineEnd);
    for (const std::string& path : paths) {
        if (!path.empty()) held.add(path, bytes);
    }
    std::map<std::string, std::string> errors;
    for (SaveFailure& failure : held.commit(files)) errors.emplace(failure.path, std::move(failure.error));
    std::vector<SaveOutcome> outcomes(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const auto error = errors.find(paths[i]);
        outcomes[i].saved = !paths[i].empty() && error == errors.end();
        if (error != errors.end()) outcomes[i].error = error->second;
    }
    return outcomes;
}

bool FileExists(FileSystem& files, const std::string& path) {
    // Opened without reading a byte of it.
    return !path.empty() && files.readEnds(path, 0, 0).head.read();
}

}  // namespace tellaris
