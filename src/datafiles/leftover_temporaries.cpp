#include "datafiles/leftover_temporaries.h"

#include <map>
#include <set>

namespace tellaris {

namespace {

std::string InFolder(std::string folder, const std::string& programFolder) {
    if (folder.empty()) return folder;
    if (folder.front() != '/') folder = programFolder + folder;
    if (folder.back() != '/') folder += '/';
    return folder;
}

// "DF" or "MA", six digits, "." and one of the codes: a count file name the writers make.
bool CountFileOf(const std::string& name, const std::set<std::string>& codes) {
    if (name.size() < 10 || (name.compare(0, 2, "DF") != 0 && name.compare(0, 2, "MA") != 0) || name[8] != '.')
        return false;
    for (std::size_t i = 2; i < 8; ++i) {
        if (name[i] < '0' || name[i] > '9') return false;
    }
    return codes.count(name.substr(9)) > 0;
}

}  // namespace

void RemoveLeftoverTemporaries(FileSystem& files, const Settings& settings, const std::string& programFolder,
                               const std::vector<const Location*>& locations) {
    // Each folder once, with the codes of the locations that save there.
    std::map<std::string, std::set<std::string>> codesByFolder;
    for (const Location* loc : locations) {
        const std::string data = InFolder(settings.DATAPATH + loc->SUBFILEPATH, programFolder);
        const std::string backup = InFolder(
            loc->SUBBAKPATH.empty() ? settings.BACKUPDATAPATH + loc->LOCATIONCODE : loc->SUBBAKPATH, programFolder);
        for (const std::string& folder : {data, backup}) {
            if (!folder.empty()) codesByFolder[folder].insert(loc->LOCATIONCODE);
        }
    }
    // A pair, not a structured binding: clang 14, which builds the fuzz targets, cannot capture a binding.
    for (const auto& entry : codesByFolder) {
        const auto& codes = entry.second;
        files.removeLeftovers(entry.first, [&codes](const std::string& name) { return CountFileOf(name, codes); });
    }
}

}  // namespace tellaris
