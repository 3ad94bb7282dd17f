#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tellaris {

// Moments as seconds since 1970-01-01 00:00 UTC, read on the clock of the process's time zone (TZ).

// The zone's offset from UTC at a moment, in seconds east.
std::int64_t UtcOffsetAt(std::int64_t moment);

// The moment a wall clock of the zone shows minuteOfDay (0..1440; 1440 is the next midnight) on a day.
// A wall time the clock shows twice (the hour repeated when summer time ends) is its first showing; a
// wall time the clock skips (the hour lost when summer time begins) is the moment of the change, so that
// the moments of a day's wall times never go back and a 23- and a 25-hour day each keep their length.
std::int64_t MomentOfWallClock(int year, int month, int day, int minuteOfDay);

// "2027-01-03T00:15:00+01:00": the moment on the zone's wall clock, with the offset it had then.
std::string IsoWithOffset(std::int64_t moment);

// The same written into text[0..25), without a terminating zero and without allocating.
constexpr std::size_t IsoWithOffsetSize = 25;
void WriteIsoWithOffset(std::int64_t moment, char* text);

// "2027-01-03": the day on the zone's wall clock at a moment.
std::string IsoDayAt(std::int64_t moment);

}  // namespace tellaris
