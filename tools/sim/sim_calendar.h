#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tellaris::sim {

struct SimDate {
    int year = 2000;  // four digits
    int month = 1;
    int day = 1;
    bool operator==(const SimDate&) const = default;
};

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back.
std::int64_t DayNumber(const SimDate& date);
SimDate DateOfDayNumber(std::int64_t dayNumber);
// 1 = Sunday .. 7 = Saturday.
int Weekday(const SimDate& date);
bool ValidDate(int year, int month, int day);

// "YYYY-MM-DD" and "HH:MM" (minutes of the day); nothing when the text is not one.
std::optional<SimDate> ParseDate(const std::string& text);
std::optional<int> ParseTimeOfDay(const std::string& text);

// The host's local date and minute of the day.
SimDate HostToday();
int HostMinuteOfDay();

}  // namespace tellaris::sim
