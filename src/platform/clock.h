#pragma once

namespace tellaris {

// A moment of the local calendar and time of day.
struct LocalDateTime {
    int year = 2000;    // four digits
    int month = 1;      // 1..12
    int day = 1;        // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int weekday = 7;    // 1 = Sunday .. 7 = Saturday

    double secondsSinceMidnight() const { return hour * 3600.0 + minute * 60.0 + second + millisecond / 1000.0; }
};

// Every time that decides behaviour comes from here, so that tests can inject it.
class Clock {
public:
    virtual ~Clock() = default;
    // The run clock: seconds with fractions on a clock that never jumps back.
    virtual double runSeconds() = 0;
    // The local date and time of day.
    virtual LocalDateTime now() = 0;
    // Blocks for ms milliseconds without letting events run.
    virtual void sleepMs(int ms) = 0;
};

}  // namespace tellaris
