#pragma once

#include <string>
#include <vector>

#include "core/location_list.h"

namespace tellaris {

// The list's columns as a text table: a caption line and one line per row, columns padded to their widest text.
// Column 14 (the step) is never shown; column 13 only when showResponse. A table wider than width columns
// leaves columns out, the least needed first, then cuts the names and at last each line's end, so that no
// line is wider; width 0 keeps every column whole.
std::vector<std::string> LocationTableLines(const LocationList& list, const std::vector<int>& rows, bool showResponse,
                                            std::size_t width = 0);

// Every row of the list, in order.
std::vector<int> AllRows(const LocationList& list);

}  // namespace tellaris
