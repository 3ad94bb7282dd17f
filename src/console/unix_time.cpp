/*
 * Turns local calendar values into Unix seconds, by way of FromLocal and the C library's mktime,
 * and into ISO texts put together field by field.
 */
#include "console/unix_time.h"

#include <ctime>

#include "core/text.h"

namespace tellaris {

namespace {

std::int64_t FromLocal(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0: 2024-03-05 becomes tm_year 124 and tm_mon
    // 2.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;  // the zone's own rule for that day
    // mktime reads tm in the computer's time zone and gives -1 for a time it cannot represent.
    return static_cast<std::int64_t>(std::mktime(&tm));
}

}  // namespace

std::int64_t UnixSeconds(const LocalDateTime& t) {
    return FromLocal(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

std::int64_t UnixSecondsOfDay(const std::chrono::year_month_day& day) {
    return FromLocal(static_cast<int>(day.year()), static_cast<int>(static_cast<unsigned>(day.month())),
                     static_cast<int>(static_cast<unsigned>(day.day())), 0, 0, 0);
}

std::string IsoDay(const std::chrono::year_month_day& day) {
    return std::to_string(static_cast<int>(day.year())) + "-" +
           TwoDigits(static_cast<int>(static_cast<unsigned>(day.month()))) + "-" +
           TwoDigits(static_cast<int>(static_cast<unsigned>(day.day())));
}

std::string IsoDay(const LocalDateTime& t) {
    return std::to_string(t.year) + "-" + TwoDigits(t.month) + "-" + TwoDigits(t.day);
}

// No zone offset is added, and the milliseconds are dropped.
std::string IsoTime(const LocalDateTime& t) {
    return IsoDay(t) + "T" + TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" + TwoDigits(t.second);
}

}  // namespace tellaris
