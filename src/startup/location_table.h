#pragma once

#include <cstdint>
#include <vector>

#include "startup/location.h"

namespace tellaris {

constexpr int MaxLocations = 1000;

// The location book as read: locations[k] is Location k for k = 1..LocationCount; index 0 is unused.
struct LocationTable {
    std::vector<Location> locations = std::vector<Location>(MaxLocations + 1);
    std::int16_t LocationCount = 0;
    int LeftOut = 0;  // locations of the book past the table's room, never read

    Location& location(int k) { return locations.at(k); }
    const Location& location(int k) const { return locations.at(k); }
    // Every location back to its rest values.
    void clear() { locations.assign(locations.size(), Location{}); }
};

}  // namespace tellaris
