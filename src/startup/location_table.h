#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/left_out_cause.h"
#include "startup/location.h"

namespace tellaris {

constexpr int MaxLocations = 1000;

// The location book as read: locations[k] is Location k for k = 1..LocationCount; index 0 is unused.
struct LocationTable {
    std::vector<Location> locations = std::vector<Location>(MaxLocations + 1);
    std::int16_t LocationCount = 0;
    int LeftOut = 0;  // locations of the book past the table's room, never read
    // Why filling the list left location k unchecked whatever it asks (a code or port no run can use, an
    // AUTOSTART that is no number in an auto-start run, a backup folder that cannot be made); empty when
    // it may be called.
    std::vector<LeftOutCause> notCalledFor = std::vector<LeftOutCause>(MaxLocations + 1);

    Location& location(int k) { return locations.at(k); }
    const Location& location(int k) const { return locations.at(k); }
    // Every location back to its rest values.
    void clear() {
        locations.assign(locations.size(), Location{});
        notCalledFor.assign(notCalledFor.size(), LeftOutCause{});
    }
};

}  // namespace tellaris
