/*
 * Checks how a wall time in a given zone becomes a moment, above all on the nights the clock
 * changes. A table of wall times pins the exact moments with their offsets, and a second test
 * checks that whole days have the right length and that time never runs backwards within them. The
 * zone is switched for the process by a scoped object, which must exist before a conversion is
 * made.
 */
#include <gtest/gtest.h>

#include "core/zone_clock.h"
#include "fakes/more/case_name.h"
#include "fakes/more/time_zone.h"

namespace tellaris {
namespace {

struct WallCase {
    const char* name;
    const char* zone;
    // minute counts wall-clock minutes from midnight, not elapsed ones: 135 is 02:15 even on a
    // night that skips that hour, and 1440 is the next midnight.
    int year, month, day, minute;
    const char* moment;
};

// The nights the clock changes in 2026: a wall time shown twice is its first showing, a skipped one the
// moment of the change.
const WallCase WallCases[] = {
    {"AmsterdamWinter", "Europe/Amsterdam", 2026, 1, 15, 12 * 60, "2026-01-15T12:00:00+01:00"},
    {"AmsterdamBeforeSpring", "Europe/Amsterdam", 2026, 3, 29, 105, "2026-03-29T01:45:00+01:00"},
    {"AmsterdamSkippedHourStart", "Europe/Amsterdam", 2026, 3, 29, 120, "2026-03-29T03:00:00+02:00"},
    {"AmsterdamSkippedHour", "Europe/Amsterdam", 2026, 3, 29, 135, "2026-03-29T03:00:00+02:00"},
    {"AmsterdamAfterSpring", "Europe/Amsterdam", 2026, 3, 29, 195, "2026-03-29T03:15:00+02:00"},
    {"AmsterdamRepeatedHourFirstShowing", "Europe/Amsterdam", 2026, 10, 25, 135, "2026-10-25T02:15:00+02:00"},
    {"AmsterdamAfterRepeatedHour", "Europe/Amsterdam", 2026, 10, 25, 180, "2026-10-25T03:00:00+01:00"},
    {"AmsterdamNextMidnight", "Europe/Amsterdam", 2026, 10, 25, 1440, "2026-10-26T00:00:00+01:00"},
    {"NewYorkSkippedHour", "America/New_York", 2026, 3, 8, 150, "2026-03-08T03:00:00-04:00"},
    {"NewYorkAfterSpring", "America/New_York", 2026, 3, 8, 180, "2026-03-08T03:00:00-04:00"},
    {"NewYorkRepeatedHourFirstShowing", "America/New_York", 2026, 11, 1, 90, "2026-11-01T01:30:00-04:00"},
    {"NewYorkAfterRepeatedHour", "America/New_York", 2026, 11, 1, 120, "2026-11-01T02:00:00-05:00"},
    {"NewYorkSummer", "America/New_York", 2026, 7, 4, 0, "2026-07-04T00:00:00-04:00"},
};

class WallClockMoments : public ::testing::TestWithParam<WallCase> {};

TEST_P(WallClockMoments, AreTheFirstShowingOrTheChange) {
    const WallCase& c = GetParam();
    test::ScopedTimeZone zone(c.zone);
    // The offset in the text tells the two showings of a repeated hour apart: 02:15+02:00 is an
    // hour before 02:15+01:00.
    EXPECT_EQ(IsoWithOffset(MomentOfWallClock(c.year, c.month, c.day, c.minute)), c.moment);
}

INSTANTIATE_TEST_SUITE_P(Nights, WallClockMoments, ::testing::ValuesIn(WallCases),
                         test::NamedBy([](const WallCase& c) { return c.name; }));

// hours is the real time elapsed between one midnight and the next.
struct DayLength {
    const char* zone;
    int month, day;
    int hours;
};

TEST(WallClockDays, LastTwentyThreeOrTwentyFiveHoursOnTheNightsTheClockChanges) {
    for (const DayLength d : {DayLength{"Europe/Amsterdam", 3, 29, 23}, DayLength{"Europe/Amsterdam", 10, 25, 25},
                              DayLength{"America/New_York", 3, 8, 23}, DayLength{"America/New_York", 11, 1, 25},
                              DayLength{"America/New_York", 6, 1, 24}}) {
        SCOPED_TRACE(d.zone + std::string(" ") + std::to_string(d.month));
        test::ScopedTimeZone zone(d.zone);
        // Minute 1440 is converted as the next midnight with its own offset. For Amsterdam on 29
        // March that gives 23 * 3600 = 82800 seconds, though the wall clock moves on by 24 hours.
        // GE, not GT, is used below because the minutes of a skipped hour share one moment.
        EXPECT_EQ(MomentOfWallClock(2026, d.month, d.day, 1440) - MomentOfWallClock(2026, d.month, d.day, 0),
                  d.hours * 3600);
        // The moments of a day's wall times never go back.
        for (int minute = 5; minute <= 1440; minute += 5)
            EXPECT_GE(MomentOfWallClock(2026, d.month, d.day, minute),
                      MomentOfWallClock(2026, d.month, d.day, minute - 5));
    }
}

}  // namespace
}  // namespace tellaris
