#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/count_archive.h"
#include "platform/file_system.h"

namespace tellaris {

// What archiving a location's DF files came to.
struct ArchivedFiles {
    std::size_t read = 0;                 // location-days read from their files
    std::size_t replaced = 0;             // of them, days the archive held before
    std::vector<std::string> unreadable;  // a line for each file that could not be read, naming it
    std::string failure;                  // why the archive took none of them; empty when it took them
};

// Reads the DF files at paths and hands their days to the archive together, each day's rows replaced,
// stamped with the time now.
ArchivedFiles ArchiveDayFiles(FileSystem& files, CountArchive& archive, const std::vector<std::string>& paths);

// The DF files of a location's folder that the archive lacks: a day it does not hold, or one saved
// after the archive took it. With every set, all of them. A folder that cannot be listed is an error.
std::vector<std::string> DayFilesToArchive(FileSystem& files, CountArchive& archive, const std::string& folder,
                                           const std::string& code, bool every, std::string& error);

// The lines to report for what could not be archived: the unreadable files and the archive's refusal.
std::vector<std::string> NotArchivedLines(const ArchivedFiles& done, const std::string& archiveName,
                                          const std::string& code);

}  // namespace tellaris
