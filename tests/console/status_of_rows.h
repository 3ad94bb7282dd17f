#pragma once

#include "status/night_status.h"

namespace tellaris::test {

// The status of locations 1 to count after a run, each delivered up to yesterday and called by the book.
inline NightStatus StatusOfRows(int count) {
    NightStatus status;
    for (int k = 1; k <= count; ++k) {
        LocationStatus l;
        l.row = k;
        l.autostart = true;
        status.locations.push_back(l);
    }
    return status;
}

}  // namespace tellaris::test
