#pragma once

#include <string>

namespace tellaris {

// Whether a LOCATIONCODE can be the name of the location's backup folder and a part of its file names:
// one holding '/', '\' or a NUL byte, or that is "." or "..", would climb out of the folders or split
// a name. An empty code adds nothing to a path and is usable.
bool LocationCodeUsable(const std::string& code);

// The message shown when a location with such a code is left out.
std::string UnusableLocationCodeMessage(const std::string& code);

}  // namespace tellaris
