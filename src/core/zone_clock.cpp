#include "core/zone_clock.h"

#include <chrono>
#include <cstdio>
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

std::string IsoWithOffset(std::int64_t moment) {
    const WallClock wall = WallClockAt(moment);
    const std::int64_t minutes = (wall.offset < 0 ? -wall.offset : wall.offset) / 60;
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", wall.tm.tm_year + 1900,
                  wall.tm.tm_mon + 1, wall.tm.tm_mday, wall.tm.tm_hour, wall.tm.tm_min, wall.tm.tm_sec,
                  wall.offset < 0 ? '-' : '+', static_cast<int>(minutes / 60), static_cast<int>(minutes % 60));
    return text;
}

std::string IsoDayAt(std::int64_t moment) { return IsoWithOffset(moment).substr(0, 10); }

}  // namespace tellaris
