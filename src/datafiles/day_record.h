#pragma once

#include <cstdint>

#include "session/run_context.h"

namespace tellaris {

// The ten header bytes in front of a day record's interval blocks.
struct DayRecordHeader {
    std::uint8_t Year = 0;
    std::uint8_t Month = 0;
    std::uint8_t Day = 0;
    std::uint8_t StartHour = 0;
    std::uint8_t StartMinute = 0;
    std::uint8_t EndHour = 0;
    std::uint8_t EndMinute = 0;
    std::uint8_t CountLow = 0;
    std::uint8_t IntervalMinutes = 0;
    std::uint8_t Flags = 0;
};

constexpr int DayRecordHeaderSize = 10;
constexpr int IntervalBlockSize = 16;

// Header count L: CountLow, plus 256 when Flags is 16 or more.
int HeaderCount(const DayRecordHeader& h);

// Interval count N: L, plus one more interval when the day ends at 23:59.
int IntervalCount(const DayRecordHeader& h);

// The position of the first interval block of the next valid day record in DownloadBuffer, or 0 when
// there is none. Moves the location's scan state; catches its own errors (then 0).
int NextDayRecord(const RunContext& ctx, int location, DayRecordHeader& header);

}  // namespace tellaris
