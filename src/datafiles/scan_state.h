#pragma once

#include <cstdint>

namespace tellaris {

// Where the day-record search of one session stands in its memory image. Positions count from 1.
struct ScanState {
    std::int32_t TodayPointer = 0;   // the logger's pointer for today
    std::int32_t ScanStart = 0;      // where the next search begins
    bool ScanBeforePointer = false;  // the run of searches has gone round below the pointer
    std::int32_t ScanPos = 0;        // the search cursor
};

}  // namespace tellaris
