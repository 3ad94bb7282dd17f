#pragma once

#include <string>

#include "platform/count_archive.h"

namespace tellaris {

// The open export of the counts: CSV (RFC 4180, CR LF) with one row per location and interval. The
// interval's start and end are ISO 8601 moments with the offset of the zone at that moment; each of the
// four output columns stands as its channel's name, its first direction word and its count, empty
// where the location has no such column.
std::string CountCsvHeader();

// The rows of one location-day.
std::string CountCsvRows(const ArchiveDay& day);

}  // namespace tellaris
