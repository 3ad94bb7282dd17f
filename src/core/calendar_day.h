#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "core/local_date_time.h"

namespace tellaris {

// The program's calendar day is std::chrono::year_month_day; these are its only ways to and from the numbers
// of a LocalDateTime and the texts files hold. A day of numbers out of range is kept as it is (ok() is
// false), so that a caller decides what such a day means.

std::chrono::year_month_day CalendarDayOf(int year, int month, int day);
std::chrono::year_month_day CalendarDayOf(const LocalDateTime& t);

int YearOf(const std::chrono::year_month_day& day);
int MonthOf(const std::chrono::year_month_day& day);  // 1..12
int DayOf(const std::chrono::year_month_day& day);    // 1..31

// 1 = Sunday .. 7 = Saturday, as LocalDateTime counts them. A day past its month's end (31 February) is
// counted on from the month's first, as std::chrono does.
int WeekdayOf(const std::chrono::year_month_day& day);

// The time of day of t on another day, with that day's weekday.
LocalDateTime WithDay(LocalDateTime t, const std::chrono::year_month_day& day);

// 00:00 of the day, with its weekday.
LocalDateTime StartOfDay(const std::chrono::year_month_day& day);

// "2027-01-03"; the year with four digits.
std::string IsoDay(const std::chrono::year_month_day& day);
std::string IsoDay(const LocalDateTime& t);

// "03-01-27": day, month and the year's last two digits.
std::string ShortDayText(const std::chrono::year_month_day& day);

// A "YYYY-MM-DD" text that names a real day; nothing otherwise.
std::optional<std::chrono::year_month_day> ParseIsoDay(const std::string& text);

}  // namespace tellaris
