#include "datafiles/save_count_file.h"

#include "datafiles/output_folders.h"
#include "datafiles/save_text_file.h"

namespace tellaris {

SavedCopies SaveCountFile(const RunContext& ctx, int location, const std::string& fileName, const std::string& text,
                          bool toDataFolder) {
    const OutputFolders folders = ChooseOutputFolders(ctx, location);
    std::vector<std::string> paths{folders.backup + fileName};
    if (toDataFolder) paths.push_back(folders.data + fileName);
    // Both copies share one flush.
    const std::vector<bool> notSaved = SaveTextFiles(ctx, paths, text);
    SavedCopies saved;
    saved.backup = !notSaved[0];
    saved.data = toDataFolder && !notSaved[1];
    // Every copy asked for counts: a lost copy fails the session once its files are made.
    if (!saved.backup || (toDataFolder && !saved.data)) ctx.run.session(location).SaveFailed = true;
    return saved;
}

}  // namespace tellaris
