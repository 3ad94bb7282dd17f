#pragma once

namespace tellaris {

// A moment of the local calendar and time of day.
struct LocalDateTime {
    int year = 2000;  // four digits
    int month = 1;    // 1..12
    int day = 1;      // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int weekday = 7;  // 1 = Sunday .. 7 = Saturday

    double secondsSinceMidnight() const { return hour * 3600.0 + minute * 60.0 + second + millisecond / 1000.0; }
};

}  // namespace tellaris
