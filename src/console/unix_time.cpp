/*
 * Turns moments of the local calendar into Unix seconds through mktime, which applies the
 * computer's time zone, and into ISO text that carries no zone.
 */
#include "console/unix_time.h"

#include <ctime>

#include "core/calendar_day.h"
#include "core/text.h"

namespace tellaris {

namespace {

// The tm counts years from 1900 and months from 0, so December 2026 is 126 and 11. mktime carries
// fields out of range over into the next unit, and its -1 for a time it cannot represent is
// returned as it is.
std::int64_t FromLocal(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;  // the zone's own rule for that day
    return static_cast<std::int64_t>(std::mktime(&tm));
}

}  // namespace

std::int64_t UnixSeconds(const LocalDateTime& t) {
    return FromLocal(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

std::int64_t UnixSecondsOfDay(const std::chrono::year_month_day& day) {
    return FromLocal(YearOf(day), MonthOf(day), DayOf(day), 0, 0, 0);
}

std::string IsoTime(const LocalDateTime& t) {
    return IsoDay(t) + "T" + TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" + TwoDigits(t.second);
}

}  // namespace tellaris
