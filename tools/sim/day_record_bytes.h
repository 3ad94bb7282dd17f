#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tellaris::sim {

// The ten header bytes of a day record, as raw fields: a test may write any of them, valid or not.
struct DayHeaderFields {
    int year = 0;  // two digits
    int month = 1;
    int day = 1;
    int startHour = 0;
    int startMinute = 0;
    int endHour = 23;
    int endMinute = 59;
    int countLow = 0;
    int intervalMinutes = 15;
    int flags = 0;  // 16 or more adds 256 to the count
};

// The eight counters of one interval, in logger order (channel 1 in and out, channel 2 ...).
using IntervalCounts = std::array<std::uint16_t, 8>;

// 10 bytes in logger order, each field taken modulo 256.
std::string EncodeHeaderFields(const DayHeaderFields& fields);

// 16 bytes appended: eight big-endian 16-bit counters.
void AppendIntervalBlock(std::string& out, const IntervalCounts& counts);

}  // namespace tellaris::sim
