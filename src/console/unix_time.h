#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "core/local_date_time.h"

namespace tellaris {

// Seconds since 1970-01-01 00:00 UTC of a moment of the local calendar, in the computer's time zone.
std::int64_t UnixSeconds(const LocalDateTime& t);

// The start of a day of the local calendar, 00:00, in seconds since 1970-01-01 00:00 UTC.
std::int64_t UnixSecondsOfDay(const std::chrono::year_month_day& day);

// "YYYY-MM-DDThh:mm:ss" (local time), as ISO 8601 writes it.
std::string IsoTime(const LocalDateTime& t);

}  // namespace tellaris
