#pragma once

#include <cstddef>
#include <string>

#include "core/left_out_cause.h"
#include "startup/location_table.h"

namespace tellaris {

// The longest LOCATIONCODE, in bytes, that names its files: the longest name made of it, a count file's
// temporary name while it is saved ("DF261218." + code + ".tmp-<process>-<count>"), stays within the
// 255 bytes of a file name.
constexpr std::size_t MaxLocationCodeBytes = 200;

// Whether a LOCATIONCODE can be the name of the location's backup folder and a part of its file names:
// one holding '/', '\' or a NUL byte, or that is "." or "..", would climb out of the folders or split
// a name, and one longer than MaxLocationCodeBytes names no file. An empty code adds nothing to a path
// and is usable.
bool LocationCodeUsable(const std::string& code);

// Why a location with such a code is left out.
LeftOutCause UnusableLocationCodeReason(const std::string& code);

// The first location before location k with k's code, or 0. Two locations with one code would share a
// backup folder and file names, so one logger's days would overwrite or hide the other's: only the first
// is called. An empty code is no code and is not compared.
int EarlierLocationWithCode(const LocationTable& table, int k);

// Why a location is left out for a code that location `earlier` has already.
LeftOutCause SharedLocationCodeReason(const LocationTable& table, int earlier);

}  // namespace tellaris
