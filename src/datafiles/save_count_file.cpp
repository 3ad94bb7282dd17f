/*
 * Sends the text of a count file to its backup copy and, when asked, to a data copy, either at
 * once through SaveTextFiles or into HeldSaves for a later save. CopyPaths gives the paths for
 * both ways, and its order counts: SaveCountFile reads the outcomes by position, backup first.
 * HeldCountFilesResult turns the failures of held saves into the same notices.
 */
#include "datafiles/save_count_file.h"

#include "datafiles/count_lines.h"
#include "datafiles/output_folders.h"
#include "datafiles/save_text_file.h"

namespace tellaris {

namespace {

// The backup copy's path, then the data copy's when it is asked for.
std::vector<std::string> CopyPaths(const WriterSetup& setup, const Location& loc, const std::string& fileName,
                                   bool toDataFolder, WriterResult& result) {
    // Choosing the folders can itself add a notice, which leaves saveFailed as it is.
    const OutputFolders folders = ChooseOutputFolders(setup, loc, result.notices);
    std::vector<std::string> paths{folders.backup + fileName};
    if (toDataFolder) paths.push_back(folders.data + fileName);
    return paths;
}

void NoteSaveError(WriterResult& result, const std::string& path, const std::string& error) {
    result.notices.push_back({WriterNotice::Kind::SaveError, path + " SaveError: " + error});
}

}  // namespace

SavedCopies SaveCountFile(const WriterSetup& setup, const Location& loc, const std::string& fileName,
                          const std::string& text, bool toDataFolder, WriterResult& result) {
    const std::vector<std::string> paths = CopyPaths(setup, loc, fileName, toDataFolder, result);
    // Both copies share one flush.
    const std::vector<SaveOutcome> outcomes = SaveTextFiles(setup.files, paths, text);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!outcomes[i].saved && !paths[i].empty()) NoteSaveError(result, paths[i], outcomes[i].error);
    }
    SavedCopies saved;
    saved.backup = outcomes[0].saved;
    // There is a second outcome only when the data copy was asked for, so toDataFolder must be
    // tested before it is read.
    saved.data = toDataFolder && outcomes[1].saved;
    // Every copy asked for counts: a lost copy fails the session once its files are made.
    if (!saved.backup || (toDataFolder && !saved.data)) result.saveFailed = true;
    return saved;
}

void HoldCountFile(const WriterSetup& setup, const Location& loc, const std::string& fileName, const std::string& text,
                   bool toDataFolder, WriterResult& result, HeldSaves& held, const std::string& guard) {
    // The copies share their bytes.
    const auto bytes = std::make_shared<const std::string>(text + LineEnd);
    for (const std::string& path : CopyPaths(setup, loc, fileName, toDataFolder, result)) held.add(path, bytes, guard);
}

WriterResult HeldCountFilesResult(const std::vector<SaveFailure>& failures) {
    WriterResult result;
    for (const SaveFailure& failure : failures) NoteSaveError(result, failure.path, failure.error);
    // result is new here, so its notices are the save failures alone; a single one makes the code
    // 0.
    result.saveFailed = !result.notices.empty();
    result.code = result.saveFailed ? 0 : 1;
    return result;
}

}  // namespace tellaris
