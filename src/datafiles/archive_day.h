#pragma once

#include <optional>
#include <string>

#include "datafiles/read_day_file.h"
#include "platform/count_archive.h"
#include "platform/file_system.h"

namespace tellaris {

// The location-day a DF file holds, its intervals as moments of the zone's clock: each data line's stamp
// ends its interval, the day's last interval ends at the next midnight (a stamp of 23:59), and a stamp on
// a night the clock changes is read by MomentOfWallClock. A file without stamps (no columns 1 and 2) is
// read as intervals from midnight that share the day, when they share it evenly. Whole: the intervals
// run from midnight to midnight. Nothing, with error set, when the stamps tell no day.
std::optional<ArchiveDay> ArchiveDayOf(const DayFile& file, const std::string& sourceFile, std::string& error);

// A short digest of a file's bytes, as hex.
std::string DigestOf(const std::string& bytes);

// Reads the DF file at path as an archive day with the digest of its bytes; the reason it cannot be read
// in error.
std::optional<ArchiveDay> ReadArchiveDay(FileSystem& files, const std::string& path, std::string& error);

}  // namespace tellaris
