#include "core/zone_clock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace tellaris {

namespace {

constexpr std::int64_t Day = 86400;

std::int64_t DaysFromCivil(int year, int month, int day) {
    using namespace std::chrono;
    return sys_days{std::chrono::year{year} / month / day}.time_since_epoch().count();
}

struct WallClock {
    std::tm tm{};
    std::int64_t offset = 0;
};

WallClock WallClockAt(std::int64_t moment) {
    const auto t = static_cast<std::time_t>(moment);
    WallClock wall;
#ifdef _WIN32
    localtime_s(&wall.tm, &t);
#else
    localtime_r(&t, &wall.tm);
#endif
    const std::int64_t local = DaysFromCivil(wall.tm.tm_year + 1900, wall.tm.tm_mon + 1, wall.tm.tm_mday) * Day +
                               wall.tm.tm_hour * 3600 + wall.tm.tm_min * 60 + wall.tm.tm_sec;
    wall.offset = local - moment;
    return wall;
}

}  // namespace

std::int64_t UtcOffsetAt(std::int64_t moment) { return WallClockAt(moment).offset; }

std::int64_t MomentOfWallClock(int year, int month, int day, int minuteOfDay) {
    // The wall time read as if it were UTC; a moment differs from it by the offset in force then.
    const std::int64_t wall = DaysFromCivil(year, month, day) * Day + std::int64_t{minuteOfDay} * 60;
    const std::int64_t before = UtcOffsetAt(wall - Day), after = UtcOffsetAt(wall + Day);
    const std::int64_t early = wall - std::max(before, after), late = wall - std::min(before, after);
    const bool earlyShows = wall - UtcOffsetAt(early) == early;
    if (earlyShows) return early;
    if (wall - UtcOffsetAt(late) == late) return late;
    // Skipped: the change lies between the two, where the offset turns from before to after.
    std::int64_t lo = early, hi = late;
    const std::int64_t first = UtcOffsetAt(lo);
    while (hi - lo > 1) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        (UtcOffsetAt(mid) == first ? lo : hi) = mid;
    }
    return hi;
}

void WriteIsoWithOffset(std::int64_t moment, char* text) {
    // A run archives thousands of intervals a second, most in the same hour as the one before; the
    // offset of an hour whose two ends share it is kept for the next call on this thread.
    struct Hour {
        std::int64_t first = 1;  // no hour yet
        std::int64_t offset = 0;
        std::string zone;
    };
    thread_local Hour hour;
    const char* zone = std::getenv("TZ");
    const std::int64_t first = moment - ((moment % 3600) + 3600) % 3600;
    if (first != hour.first || hour.zone != (zone ? zone : "")) {
        hour.offset = UtcOffsetAt(first);
        hour.first = UtcOffsetAt(first + 3599) == hour.offset ? first : 1;
        hour.zone = zone ? zone : "";
        if (hour.first == 1) hour.offset = UtcOffsetAt(moment);
    }
    const std::int64_t offset = hour.first == first ? hour.offset : UtcOffsetAt(moment);
    const std::int64_t local = moment + offset;
    const std::int64_t days = (local - ((local % Day) + Day) % Day) / Day;
    const std::int64_t seconds = local - days * Day;
    using namespace std::chrono;
    const year_month_day date{sys_days{std::chrono::days{days}}};
    std::memcpy(text, "0000-00-00T00:00:00+00:00", IsoWithOffsetSize);
    const auto put = [&](std::size_t at, std::int64_t value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            text[at + static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
    };
    put(0, static_cast<int>(date.year()), 4);
    put(5, static_cast<unsigned>(date.month()), 2);
    put(8, static_cast<unsigned>(date.day()), 2);
    put(11, seconds / 3600, 2);
    put(14, seconds / 60 % 60, 2);
    put(17, seconds % 60, 2);
    const std::int64_t minutes = (offset < 0 ? -offset : offset) / 60;
    text[19] = offset < 0 ? '-' : '+';
    put(20, minutes / 60, 2);
    put(23, minutes % 60, 2);
}

std::string IsoWithOffset(std::int64_t moment) {
    std::string text(IsoWithOffsetSize, '0');
    WriteIsoWithOffset(moment, text.data());
    return text;
}

std::string IsoDayAt(std::int64_t moment) { return IsoWithOffset(moment).substr(0, 10); }

}  // namespace tellaris
