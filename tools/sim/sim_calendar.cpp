/*
 * Converts between calendar dates and day counts, and reads dates and times from text or from the
 * host. Day counts let a caller step over month and year ends by plain addition: turn the date
 * into a number, shift it and turn it back. Parsing returns nothing for text of the wrong shape or
 * range.
 */
#include "sim_calendar.h"

#include <cctype>
#include <ctime>

namespace tellaris::sim {

// Civil-date arithmetic on 400-year eras, exact for every date of the proleptic calendar.
std::int64_t DayNumber(const SimDate& date) {
    // Years are counted from March, so January and February belong to the year before and the leap
    // day comes last.
    const std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (date.month + 9) % 12;
    // mp is 0 for March. The fraction yields the days before the month: April, mp 1, gives 155 / 5
    // = 31.
    const std::int64_t doy = (153 * mp + 2) / 5 + date.day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

SimDate DateOfDayNumber(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes the leap days out of doe before dividing, or they would add up and push late days into
    // the next year.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    SimDate out;
    out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    out.year = static_cast<int>(yoe + era * 400 + (out.month <= 2 ? 1 : 0));
    return out;
}

int Weekday(const SimDate& date) {
    // 1970-01-01 was a Thursday (5).
    const std::int64_t n = DayNumber(date);
    // % keeps the sign of a negative number, so 7 is added: for 1969-12-27, n is -5, the remainder
    // -1 becomes 6 and the result 7, Saturday.
    return static_cast<int>(((n + 4) % 7 + 7) % 7) + 1;
}

bool ValidDate(int year, int month, int day) {
    if (month < 1 || month > 12 || day < 1) return false;
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= lengths[month - 1] + (month == 2 && leap ? 1 : 0);
}

namespace {

// The digits of text[from, from + count) as a number, or -1.
int Digits(const std::string& text, std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::optional<SimDate> ParseDate(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const int year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    // A year of -1 from Digits fails the range here, and a month or day of -1 fails ValidDate.
    if (year < 2000 || year > 2099 || !ValidDate(year, month, day)) return std::nullopt;
    return SimDate{year, month, day};
}

std::optional<int> ParseTimeOfDay(const std::string& text) {
    if (text.size() != 5 || text[2] != ':') return std::nullopt;
    const int hour = Digits(text, 0, 2), minute = Digits(text, 3, 2);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return std::nullopt;
    return hour * 60 + minute;
}

namespace {

std::tm HostLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return tm;
}

}  // namespace

SimDate HostToday() {
    const std::tm tm = HostLocalTime();
    // tm_year counts from 1900 and tm_mon from 0.
    return SimDate{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

int HostMinuteOfDay() {
    const std::tm tm = HostLocalTime();
    return tm.tm_hour * 60 + tm.tm_min;
}

}  // namespace tellaris::sim
