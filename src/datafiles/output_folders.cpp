#include "datafiles/output_folders.h"

#include "startup/ensure_directory.h"

namespace tellaris {

namespace {

std::string WithSeparator(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

// A relative folder lies in the program folder also when it cannot be made, so that its saves fail there
// instead of landing below whatever folder the program was started in.
std::string EnsuredOrNoted(const WriterSetup& setup, const std::string& built, std::vector<WriterNotice>& notices) {
    const std::string& programFolder = setup.programFolder;
    std::string path = built;
    if (!EnsureDirectory(setup.files, path, programFolder)) return path;
    notices.push_back({WriterNotice::Kind::FolderNotFound, built + " not found!"});
    return built.empty() || built.front() == '/' ? built : programFolder + built;
}

}  // namespace

std::string DefaultBackupFolder(const Settings& settings, const Location& loc) {
    return settings.BACKUPDATAPATH + loc.LOCATIONCODE + "/";
}

OutputFolders ChooseOutputFolders(const WriterSetup& setup, const Location& loc, std::vector<WriterNotice>& notices) {
    const Settings& settings = setup.settings;
    OutputFolders folders;
    folders.data = loc.SUBFILEPATH.empty() ? settings.DATAPATH
                                           : EnsuredOrNoted(setup, settings.DATAPATH + loc.SUBFILEPATH, notices);
    // The default backup folder was made when the location list was filled.
    folders.backup = loc.SUBBAKPATH.empty() ? settings.BACKUPDATAPATH + loc.LOCATIONCODE
                                            : EnsuredOrNoted(setup, loc.SUBBAKPATH, notices);
    folders.data = WithSeparator(folders.data);
    folders.backup = WithSeparator(folders.backup);
    return folders;
}

}  // namespace tellaris
