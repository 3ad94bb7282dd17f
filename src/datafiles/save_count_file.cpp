#include "datafiles/save_count_file.h"

#include "datafiles/output_folders.h"
#include "datafiles/save_text_file.h"

namespace tellaris {

SavedCopies SaveCountFile(const WriterSetup& setup, const Location& loc, const std::string& fileName,
                          const std::string& text, bool toDataFolder, WriterResult& result) {
    const OutputFolders folders = ChooseOutputFolders(setup, loc, result.notices);
    std::vector<std::string> paths{folders.backup + fileName};
    if (toDataFolder) paths.push_back(folders.data + fileName);
    // Both copies share one flush.
    const std::vector<SaveOutcome> outcomes = SaveTextFiles(setup.files, paths, text);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!outcomes[i].saved && !paths[i].empty()) {
            result.notices.push_back({WriterNotice::Kind::SaveError, paths[i] + " SaveError: " + outcomes[i].error});
        }
    }
    SavedCopies saved;
    saved.backup = outcomes[0].saved;
    saved.data = toDataFolder && outcomes[1].saved;
    // Every copy asked for counts: a lost copy fails the session once its files are made.
    if (!saved.backup || (toDataFolder && !saved.data)) result.saveFailed = true;
    return saved;
}

}  // namespace tellaris
