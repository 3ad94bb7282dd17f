#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "core/calendar_day.h"
#include "fakes/fake_platform.h"
#include "shell_output.h"

namespace tellaris::test {
namespace {

using std::chrono::sys_days;
using std::chrono::year_month_day;

// The OnCalendar= value of a timer the package ships.
std::string OnCalendarOf(const std::string& timer) { return UnitSetting(timer, "OnCalendar"); }

// A night on which the clock changes in a time zone.
struct ClockChange {
    const char* zone;
    year_month_day day;
};

// The local firings of a calendar expression from noon two days before the change on, over five nights, as
// systemd-analyze computes them: "YYYY-MM-DD hh:mm:ss" each.
std::vector<std::string> Firings(const std::string& when, const ClockChange& change) {
    const std::string base = IsoDay(sys_days{change.day} - std::chrono::days{2}) + " 12:00:00";
    const std::string out = Output(std::string("TZ=") + change.zone + " systemd-analyze calendar --iterations=5 " +
                                   "--base-time='" + base + "' '" + when + "' 2>&1");
    static const std::regex local(R"((?:Next elapse|Iter\. #\d+): \w+ (\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}))");
    std::vector<std::string> firings;
    for (std::sregex_iterator it(out.begin(), out.end(), local), end; it != end; ++it) firings.push_back((*it)[1]);
    return firings;
}

// One firing on each of the five nights around the change, each at the time of day the expression names.
std::vector<std::string> EveryNight(const std::string& timeOfDay, const ClockChange& change) {
    std::vector<std::string> nights;
    for (int n = -1; n <= 3; ++n)
        nights.push_back(IsoDay(sys_days{change.day} + std::chrono::days{n}) + " " + timeOfDay);
    return nights;
}

using std::chrono::April;
using std::chrono::March;
using std::chrono::November;
using std::chrono::October;
using std::chrono::year;

// Both changes of the clock in a zone of each hemisphere and of each side of the ocean.
const ClockChange Changes[] = {
    {"Europe/Amsterdam", year{2027} / March / 28}, {"Europe/Amsterdam", year{2027} / October / 31},
    {"America/New_York", year{2027} / March / 14}, {"America/New_York", year{2027} / November / 7},
    {"Australia/Sydney", year{2027} / April / 4},  {"Australia/Sydney", year{2027} / October / 3},
    {"Europe/London", year{2027} / March / 28},    {"Europe/Helsinki", year{2027} / October / 31},
};

TEST(Timers, TheNightlyRunAndTheLateCallFireOnceEveryNightAcrossBothChangesOfTheClock) {
    if (!HaveProgram("systemd-analyze"))
        GTEST_SKIP() << "systemd-analyze is missing (Debian package systemd): timers not checked";
    for (const char* timer : {"tellaris-cli@.timer", "tellaris-cli-late@.timer"}) {
        const std::string when = OnCalendarOf(timer);
        ASSERT_EQ(when.rfind("*-*-* ", 0), 0u) << timer << ": " << when;
        for (const ClockChange& change : Changes) {
            SCOPED_TRACE(std::string(timer) + " in " + change.zone + " around " + IsoDay(sys_days{change.day}));
            EXPECT_EQ(Firings(when, change), EveryNight(when.substr(6), change));
        }
    }
    // The late call comes some hours after the nightly run.
    EXPECT_LT(OnCalendarOf("tellaris-cli@.timer"), OnCalendarOf("tellaris-cli-late@.timer"));
}

// The check sees the night that a time inside the change loses.
TEST(Timers, ATimeThatTheChangeOfTheClockSkipsIsSeen) {
    if (!HaveProgram("systemd-analyze"))
        GTEST_SKIP() << "systemd-analyze is missing (Debian package systemd): timers not checked";
    const ClockChange spring{"Europe/Amsterdam", year{2027} / March / 28};
    EXPECT_NE(Firings("*-*-* 02:00:00", spring), EveryNight("02:00:00", spring));
}

}  // namespace
}  // namespace tellaris::test
