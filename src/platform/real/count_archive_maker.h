#pragma once

#include <memory>
#include <string>

#include "platform/count_archive.h"

namespace tellaris {

// The environment variable that bounds each exchange with an archive server, in whole seconds
// (for tests, and for a site whose server is known to be slow); 30 by default.
inline constexpr const char* ArchiveTimeOutVariable = "TELLARIS_ARCHIVE_TIMEOUT";

// The seconds of the variable, 1 to 3600, or 30.
int ArchiveTimeOutSeconds();

// The archive an ARCHIVE setting names (nothing for an empty one); nothing is opened yet. Throws
// std::runtime_error naming the value where it names no archive.
std::unique_ptr<CountArchive> MakeCountArchive(const std::string& setting, const std::string& programFolder);

}  // namespace tellaris
