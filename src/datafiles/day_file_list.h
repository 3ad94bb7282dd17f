#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "startup/location.h"
#include "startup/settings.h"

namespace tellaris {

// The folder a location's DF files are kept in: SUBBAKPATH, or BACKUPDATAPATH followed by LOCATIONCODE,
// ending in '/'. A relative folder is taken relative to the program folder. Nothing is made.
std::string BackupFolderToRead(const Settings& settings, const std::string& programFolder, const Location& loc);

// The names of DF files and the folder they are in, so that what a file holds can be looked at.
struct DayFileNames : std::vector<std::string> {
    std::string folder;
    std::string problem;  // why the folder could not be listed; a missing folder holds no files yet
};

// The names of the location's DF files in folder (DF, six date digits, ".", LOCATIONCODE), oldest day
// first; the two-digit years 50..99 come before 00..49.
DayFileNames DayFilesInFolder(FileSystem& files, const std::string& folder, const std::string& locationCode);

// "DD-MM-YYYY" of a DF file name's date digits.
std::string DayOfFileName(const std::string& fileName);

}  // namespace tellaris
