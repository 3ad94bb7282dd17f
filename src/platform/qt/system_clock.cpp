/*
 * Gives run time from a monotonic clock and the date from the system's clock in local time.
 */
#include "platform/qt/system_clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace tellaris {

double SystemClock::runSeconds() {
    using namespace std::chrono;
    // Setting the system time does not move this clock; only differences between two readings mean
    // anything.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

LocalDateTime SystemClock::now() {
    using namespace std::chrono;
    const auto t = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&secs, &tm);
    LocalDateTime out;
    out.year = tm.tm_year + 1900;
    out.month = tm.tm_mon + 1;
    out.day = tm.tm_mday;
    out.hour = tm.tm_hour;
    out.minute = tm.tm_min;
    out.second = tm.tm_sec;
    // Taken from the same reading as the seconds, so the two cannot disagree.
    out.millisecond = static_cast<int>(duration_cast<milliseconds>(t.time_since_epoch()).count() % 1000);
    // Sunday is 1 and Saturday 7.
    out.weekday = tm.tm_wday + 1;
    return out;
}

void SystemClock::sleepMs(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace tellaris
