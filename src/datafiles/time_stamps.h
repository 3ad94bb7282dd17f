#pragma once

#include <string>

namespace tellaris {

// The stamp clock of the data lines: each line is stamped with the end of its interval, and the day's
// last interval of a 5, 10, 15, 30 or 60 minute day with 23:59 instead of 00:00.
class TimeStamps {
public:
    TimeStamps(int startMinuteOfDay, int intervalMinutes);

    // Moves the clock on by one interval and gives its time as "hh:mm".
    std::string next();

private:
    int minute_;
    int interval_;
};

// The minute of the day of an "hh:mm" text; throws when the text is not such a time.
int MinuteOfDay(const std::string& hhmm);

}  // namespace tellaris
