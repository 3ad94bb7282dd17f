#pragma once

#include <cstdint>
#include <string>

#include "datafiles/scan_state.h"

namespace tellaris {

// Run-time state kept beside each Location; the defaults are the rest values after a book load.
struct LocationSession {
    bool Active = false;
    std::int16_t Step = 0;
    double Deadline = 0;
    double Retries = 0;
    std::int16_t SocketIndex = -1;
    std::int32_t MemSize = 0;
    std::int16_t TransferCount = 0;
    std::string TodayStart;
    std::string TodayEnd;
    std::int16_t TodayIntervals = 0;
    std::int16_t TodayIntervalMinutes = 0;
    std::uint8_t FailCount = 0;
    ScanState scan;
    // A count file of this session could not be saved in one of its folders.
    bool SaveFailed = false;
    std::string AnalyseText;
    std::int16_t AnalyseCount = 0;
};

}  // namespace tellaris
