#pragma once

#include <string>

#include "platform/clock.h"
#include "startup/settings.h"

namespace tellaris {

// What the count file writers need besides the bytes and the Location: the data and backup paths of the
// settings, the folder a relative sub path is taken from, and the PC's date.
struct WriterSetup {
    const Settings& settings;
    const std::string& programFolder;
    LocalDateTime pcDate;
};

}  // namespace tellaris
