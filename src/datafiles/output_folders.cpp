#include "datafiles/output_folders.h"

#include "platform/error_rule.h"
#include "report/analyse.h"
#include "startup/ensure_directory.h"

namespace tellaris {

namespace {

std::string WithSeparator(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

// The auto-start run has nobody to click a message away, so the line goes to the analysis report instead.
// A relative folder lies in the program folder also when it cannot be made, so that its saves fail there
// instead of landing below whatever folder the program was started in.
std::string EnsuredOrReported(const RunContext& ctx, int location, const std::string& built) {
    const std::string& programFolder = ctx.platform.program.programFolder;
    std::string path = built;
    if (!EnsureDirectory(*ctx.platform.files, path, programFolder)) return path;
    const std::string text = built + " not found!";
    if (ctx.settings.SwitchA) {
        WriteAnalyse(ctx, text, AnalyseKind::Stamped, location, Counted::No);
    } else {
        ShowMessage(ctx, text);
    }
    return built.empty() || built.front() == '/' ? built : programFolder + built;
}

}  // namespace

std::string DefaultBackupFolder(const RunContext& ctx, const Location& loc) {
    return ctx.settings.BACKUPDATAPATH + loc.LOCATIONCODE + "/";
}

OutputFolders ChooseOutputFolders(const RunContext& ctx, int location) {
    const Location& loc = ctx.table.location(location);
    OutputFolders folders;
    folders.data = loc.SUBFILEPATH.empty() ? ctx.settings.DATAPATH
                                           : EnsuredOrReported(ctx, location, ctx.settings.DATAPATH + loc.SUBFILEPATH);
    // The default backup folder was made when the location list was filled.
    folders.backup = loc.SUBBAKPATH.empty() ? ctx.settings.BACKUPDATAPATH + loc.LOCATIONCODE
                                            : EnsuredOrReported(ctx, location, loc.SUBBAKPATH);
    folders.data = WithSeparator(folders.data);
    folders.backup = WithSeparator(folders.backup);
    return folders;
}

}  // namespace tellaris
