#pragma once

#include <chrono>
#include <string>

#include "platform/clock.h"

namespace tellaris {

// "YYMMDD" of the PC's date.
std::string FileDateOf(const LocalDateTime& date);

// "YYMMDD" of a day record's two-digit year, month and day.
std::string FileDateOf(int year, int month, int day);

// "YYMMDD" of a day.
std::string FileDateOf(const std::chrono::year_month_day& day);

// prefix ("DF" or "MA") + YYMMDD + "." + location code, for example DF120508.007.
std::string CountFileName(const std::string& prefix, const std::string& fileDate, const std::string& locationCode);

// Whether a file name ends as the count files of the location do, "." + location code, after at least
// one character of its own.
bool EndsAsCountFileOf(const std::string& fileName, const std::string& locationCode);

// The six date digits of a count file name (its characters 3 to 8).
std::string FileDateOfName(const std::string& fileName);

// The day of a count file name's date digits, the century as the MA files have it; digits that name no
// day (DF120231) give one that is not ok(). Throws when they are not digits.
std::chrono::year_month_day CalendarDayOfName(const std::string& fileName);

}  // namespace tellaris
