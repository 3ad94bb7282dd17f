#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "day_record_bytes.h"
#include "sim_calendar.h"

namespace tellaris::sim {

constexpr int FullDayEnd = 23 * 60 + 59;

// One day of counts as a logger keeps it.
struct DayRecord {
    SimDate date;
    int startMinute = 0;  // minute of the day
    int endMinute = FullDayEnd;
    int intervalMinutes = 15;
    std::vector<IntervalCounts> intervals;  // IntervalBlocks(...) of them
};

// The count a header carries: the span divided by the interval, remainder dropped.
int HeaderCount(int startMinute, int endMinute, int intervalMinutes);
// The interval blocks that follow the header: one more when the day ends at 23:59.
int IntervalBlocks(int startMinute, int endMinute, int intervalMinutes);

// 16 bytes: eight big-endian 16-bit counters.
std::string EncodeIntervalBlock(const IntervalCounts& counts);
// 10 bytes: yy, month, day, start h, start m, end h, end m, count low byte, interval, flags (16 = +256).
std::string EncodeDayHeader(const DayRecord& record);
// The header followed by the interval blocks.
std::string EncodeDayRecord(const DayRecord& record);
// The interval blocks alone, one after another.
std::string EncodeIntervalBlocks(const DayRecord& record);

}  // namespace tellaris::sim
