#pragma once

#include <string>

#include "platform/clock.h"

namespace tellaris {

// "YYMMDD" of the PC's date.
std::string FileDateOf(const LocalDateTime& date);

// "YYMMDD" of a day record's two-digit year, month and day.
std::string FileDateOf(int year, int month, int day);

// prefix ("DF" or "MA") + YYMMDD + "." + location code, for example DF120508.007.
std::string CountFileName(const std::string& prefix, const std::string& fileDate, const std::string& locationCode);

// Whether a file name ends as the count files of the location do, "." + location code, after at least
// one character of its own.
bool EndsAsCountFileOf(const std::string& fileName, const std::string& locationCode);

// The six date digits of a count file name (its characters 3 to 8).
std::string FileDateOfName(const std::string& fileName);

}  // namespace tellaris
