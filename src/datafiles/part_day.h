#pragma once

#include <optional>
#include <string>

#include "platform/file_system.h"

namespace tellaris {

// The part of a day a DF file holds: from the start of its first interval to the end of its last, "hh:mm".
struct DaySpan {
    std::string from;
    std::string to;
};

// The span of a DF file whose last interval ends before the day does (a part day, such as TODAY "1"
// saves); none for a file that holds the day to its end (its last stamp 23:59, or 00:00 for midnight),
// whose lines carry no stamps, or that cannot be read. Only the file's head and its last line are read,
// so that the history of a thousand locations stays a matter of moments.
std::optional<DaySpan> PartDayOfFile(FileSystem& files, const std::string& path);

// The same from the file's first bytes and its last (all of it in head when tail is empty).
std::optional<DaySpan> PartDayOfBytes(const std::string& head, const std::string& tail);

}  // namespace tellaris
