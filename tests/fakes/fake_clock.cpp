/*
 * Moves a run time and a wall clock forward by the same seconds, carrying milliseconds up through
 * the time of day into the date.
 */
#include "fakes/fake_clock.h"

#include <chrono>
#include <cmath>

#include "core/calendar_day.h"

namespace tellaris::test {

void FakeClock::advance(double seconds) {
    run_ += seconds;
    using namespace std::chrono;
    double ms = wall_.millisecond + seconds * 1000.0 + wallFraction_;
    const double whole = std::floor(ms);
    // The part of a millisecond left over waits for the next call: three steps of 0.0004 s from
    // zero leave 0.4, then 0.8, then reach 1 ms.
    wallFraction_ = ms - whole;
    long long total = static_cast<long long>(whole);
    long long secs = wall_.hour * 3600LL + wall_.minute * 60LL + wall_.second + total / 1000;
    wall_.millisecond = static_cast<int>(total % 1000);
    long long days = secs / 86400;
    secs %= 86400;
    wall_.hour = static_cast<int>(secs / 3600);
    wall_.minute = static_cast<int>(secs / 60 % 60);
    wall_.second = static_cast<int>(secs % 60);
    if (days > 0) wall_ = WithDay(wall_, year_month_day{sys_days{CalendarDayOf(wall_)} + std::chrono::days{days}});
}

}  // namespace tellaris::test
