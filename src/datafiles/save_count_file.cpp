#include "datafiles/save_count_file.h"

#include "datafiles/output_folders.h"
#include "datafiles/save_text_file.h"

namespace tellaris {

SavedCopies SaveCountFile(const RunContext& ctx, int location, const std::string& fileName, const std::string& text,
                          bool toDataFolder) {
    const OutputFolders folders = ChooseOutputFolders(ctx, location);
    SavedCopies saved;
    saved.backup = !SaveTextFile(ctx, folders.backup + fileName, text);
    if (toDataFolder) saved.data = !SaveTextFile(ctx, folders.data + fileName, text);
    // Every copy asked for counts: a lost copy fails the session once its files are made.
    if (!saved.backup || (toDataFolder && !saved.data)) ctx.run.session(location).SaveFailed = true;
    return saved;
}

}  // namespace tellaris
