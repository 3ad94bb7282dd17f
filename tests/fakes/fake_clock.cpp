/*
 * Moves the run time and the wall clock forward by the same amount, carrying whole milliseconds up
 * through the time of day into the date.
 */
#include "fakes/fake_clock.h"

#include <chrono>
#include <cmath>

namespace tellaris::test {

void FakeClock::advance(double seconds) {
    run_ += seconds;
    using namespace std::chrono;
    // The part below a millisecond is kept for the next call, so short steps add up: three of 0.4
    // ms give 0, 0 and then 1 ms, with 0.2 left.
    double ms = wall_.millisecond + seconds * 1000.0 + wallFraction_;
    const double whole = std::floor(ms);
    wallFraction_ = ms - whole;
    long long total = static_cast<long long>(whole);
    long long secs = wall_.hour * 3600LL + wall_.minute * 60LL + wall_.second + total / 1000;
    wall_.millisecond = static_cast<int>(total % 1000);
    long long days = secs / 86400;
    secs %= 86400;
    wall_.hour = static_cast<int>(secs / 3600);
    wall_.minute = static_cast<int>(secs / 60 % 60);
    wall_.second = static_cast<int>(secs % 60);
    // From 23:59:59.500, one second gives 1500 ms, so secs is 86400: one day, 00:00:00 and 500 ms.
    if (days > 0) {
        sys_days d = year_month_day{year{wall_.year}, month{static_cast<unsigned>(wall_.month)},
                                    day{static_cast<unsigned>(wall_.day)}};
        d += std::chrono::days{days};
        const year_month_day ymd{d};
        wall_.year = static_cast<int>(ymd.year());
        wall_.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
        wall_.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
        // c_encoding counts from Sunday as 0, so the stored weekday runs from 1 for Sunday to 7
        // for Saturday.
        wall_.weekday = static_cast<int>(weekday{d}.c_encoding()) + 1;
    }
}

}  // namespace tellaris::test
