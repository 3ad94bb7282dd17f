#pragma once

#include <cstdint>

#include "day_record.h"

namespace tellaris::sim {

// Counts that depend only on the seed, the logger, the date and the interval: a partly counted
// today is the beginning of the same full day, and every run of the simulator gives the same bytes.
// About one channel-day in six counts nothing; about one value in ten lies above 255.
bool ChannelCountsNothing(std::uint64_t seed, int logger, const SimDate& date, int channel);
IntervalCounts SimulatedInterval(std::uint64_t seed, int logger, const SimDate& date, int intervalMinutes, int index);

// A day from 00:00 to endMinute (FullDayEnd for a whole day) with its simulated counts.
DayRecord SimulatedDay(std::uint64_t seed, int logger, const SimDate& date, int intervalMinutes, int endMinute);

}  // namespace tellaris::sim
