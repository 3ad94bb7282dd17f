/*
 * Keeps a clock that produces the "hh:mm" stamps of successive intervals, and parses such a text
 * back into a minute of the day. The clock holds the minute of the last stamp given, so the first
 * call of next() already lies one interval after the start.
 */
#include "datafiles/time_stamps.h"

#include <stdexcept>

namespace tellaris {

namespace {

constexpr int MinutesPerDay = 24 * 60;
constexpr int LastMinute = MinutesPerDay - 1;  // 23:59

// The time at which a day of this interval has one interval left; -1 when the interval has no 23:59 rule.
int LastIntervalStart(int interval) {
    // With interval 15 this is 1440 - 15 = 1425, or 23:45; next() then gives 23:59 where plain
    // adding would give 00:00.
    switch (interval) {
        case 5:
        case 10:
        case 15:
        case 30:
        case 60: return MinutesPerDay - interval;
        default: return -1;
    }
}

// The % of C++ keeps the sign of the value: -15 % 1440 is -15, which becomes 1425 here.
int PositiveModulo(long long value, int modulus) {
    const long long r = value % modulus;
    return static_cast<int>(r < 0 ? r + modulus : r);
}

}  // namespace

TimeStamps::TimeStamps(int startMinuteOfDay, int intervalMinutes)
    : minute_(PositiveModulo(startMinuteOfDay, MinutesPerDay)), interval_(intervalMinutes) {}

std::string TimeStamps::next() {
    if (minute_ == LastIntervalStart(interval_)) {
        minute_ = LastMinute;
    } else {
        minute_ = PositiveModulo(static_cast<long long>(minute_) + interval_, MinutesPerDay);
    }
    const int hour = minute_ / 60;
    const int minute = minute_ % 60;
    return {static_cast<char>('0' + hour / 10), static_cast<char>('0' + hour % 10), ':',
            static_cast<char>('0' + minute / 10), static_cast<char>('0' + minute % 10)};
}

int MinuteOfDay(const std::string& hhmm) {
    auto digit = [&](std::size_t i) { return hhmm[i] >= '0' && hhmm[i] <= '9'; };
    // The length is tested first, because digit() indexes the text unchecked.
    if (hhmm.size() != 5 || hhmm[2] != ':' || !digit(0) || !digit(1) || !digit(3) || !digit(4)) {
        throw std::invalid_argument("'" + hhmm + "' is not a time hh:mm");
    }
    const int hour = (hhmm[0] - '0') * 10 + (hhmm[1] - '0');
    const int minute = (hhmm[3] - '0') * 10 + (hhmm[4] - '0');
    if (hour > 23 || minute > 59) throw std::invalid_argument("'" + hhmm + "' is not a time of day");
    return hour * 60 + minute;
}

}  // namespace tellaris
