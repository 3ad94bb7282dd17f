/*
 * Finds the folder that holds a location's DF files and lists them by name in day order. A
 * relative folder is put under the program folder, a closing '/' is added where it is lacking, and
 * the listing is filtered by name shape and location code. The folder travels with the names, so a
 * caller can open a file by joining the two strings.
 */
#include "datafiles/day_file_list.h"

#include <algorithm>

#include "datafiles/count_file_names.h"
#include "datafiles/ma_file_text.h"

namespace tellaris {

namespace {

std::string WithSeparator(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

}  // namespace

std::string BackupFolderToRead(const Settings& settings, const std::string& programFolder, const Location& loc) {
    std::string folder = loc.SUBBAKPATH.empty() ? settings.BACKUPDATAPATH + loc.LOCATIONCODE : loc.SUBBAKPATH;
    if (!folder.empty() && folder.front() != '/') folder = programFolder + folder;
    return WithSeparator(folder);
}

DayFileNames DayFilesInFolder(FileSystem& files, const std::string& folder, const std::string& locationCode) {
    DayFileNames names;
    names.folder = WithSeparator(folder);
    FolderListing listing = files.list(names.folder);
    if (listing.kind == FolderListing::Kind::Failed) names.problem = names.folder + ": " + listing.problem;
    for (FolderEntry& entry : listing.entries) {
        const std::string& name = entry.name;
        // The length is tested first so that the fixed positions after it exist: code A12 needs 9
        // + 3 = 12 characters, as in DF261206.A12.
        const bool dated = name.size() == 9 + locationCode.size() && name.compare(0, 2, "DF") == 0 && name[8] == '.' &&
                           std::all_of(name.begin() + 2, name.begin() + 8, [](char c) { return c >= '0' && c <= '9'; });
        if (dated && name.compare(9, std::string::npos, locationCode) == 0 && entry.regularFile) {
            // name refers to entry.name, so the move has to stay its last use.
            names.push_back(std::move(entry.name));
        }
    }
    // By day across the century, not by the names' two-digit years.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return CalendarDayOfName(a) < CalendarDayOfName(b);
    });
    return names;
}

std::string DayOfFileName(const std::string& fileName) {
    // The digits run year, month, day, so 261206 is turned round to 06-12 before the year.
    const std::string digits = FileDateOfName(fileName);
    return digits.substr(4, 2) + "-" + digits.substr(2, 2) + "-" + RecordYear(std::stoi(digits.substr(0, 2)));
}

}  // namespace tellaris
