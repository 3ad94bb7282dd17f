#pragma once

#include <string>

#include "startup/location_table.h"

namespace tellaris {

// Whether a LOCATIONCODE can be the name of the location's backup folder and a part of its file names:
// one holding '/', '\' or a NUL byte, or that is "." or "..", would climb out of the folders or split
// a name. An empty code adds nothing to a path and is usable.
bool LocationCodeUsable(const std::string& code);

// The message shown when a location with such a code is left out.
std::string UnusableLocationCodeMessage(const std::string& code);

// The first location before location k with k's code, or 0. Two locations with one code would share a
// backup folder and file names, so one logger's days would overwrite or hide the other's: only the first
// is called. An empty code is no code and is not compared.
int EarlierLocationWithCode(const LocationTable& table, int k);

// The message shown when a location is left out for a code that location `earlier` has already.
std::string SharedLocationCodeMessage(const LocationTable& table, int earlier);

}  // namespace tellaris
