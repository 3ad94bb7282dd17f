#pragma once

#include <string>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "startup/settings.h"

namespace tellaris {

// What the count file writers need besides the bytes and the Location: the data and backup paths of the
// settings, the folder a relative sub path is taken from, the PC's date, and the file system they save
// through.
struct WriterSetup {
    const Settings& settings;
    const std::string& programFolder;
    LocalDateTime pcDate;
    FileSystem& files;
};

}  // namespace tellaris
