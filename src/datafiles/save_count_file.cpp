#include "datafiles/save_count_file.h"

#include "datafiles/output_folders.h"
#include "datafiles/save_text_file.h"

namespace tellaris {

namespace {

bool Saved(const std::string& path, const std::string& text, std::vector<WriterNotice>& notices) {
    const SaveOutcome outcome = SaveTextFile(path, text);
    if (!outcome.saved && !outcome.error.empty()) {
        notices.push_back({WriterNotice::Kind::SaveError, path + " SaveError: " + outcome.error});
    }
    return outcome.saved;
}

}  // namespace

SavedCopies SaveCountFile(const WriterSetup& setup, const Location& loc, const std::string& fileName,
                          const std::string& text, bool toDataFolder, WriterResult& result) {
    const OutputFolders folders = ChooseOutputFolders(setup, loc, result.notices);
    SavedCopies saved;
    saved.backup = Saved(folders.backup + fileName, text, result.notices);
    if (toDataFolder) saved.data = Saved(folders.data + fileName, text, result.notices);
    // Every copy asked for counts: a lost copy fails the session once its files are made.
    if (!saved.backup || (toDataFolder && !saved.data)) result.saveFailed = true;
    return saved;
}

}  // namespace tellaris
