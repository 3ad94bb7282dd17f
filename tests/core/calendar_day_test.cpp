/*
 * Checks the conversions between a local date and time, a calendar day and its texts, in both
 * directions. Weekdays count from Sunday as 1, and the texts have fixed widths, so short numbers
 * are padded with zeros. Reading is stricter than writing: a day that does not exist can still be
 * written out, but its ISO text is refused.
 */
#include <gtest/gtest.h>

#include "core/calendar_day.h"

namespace tellaris {
namespace {

using namespace std::chrono;

TEST(CalendarDay, ComesFromAndGoesBackToTheNumbersOfALocalDateTime) {
    LocalDateTime t;
    t.year = 2027;
    t.month = 1;
    t.day = 4;
    t.hour = 9;
    t.minute = 26;
    t.second = 12;
    const year_month_day day = CalendarDayOf(t);
    EXPECT_EQ(day, 2027y / January / 4);
    // Going through sys_days makes the added day a real date; adding to the day field alone could
    // run past the month's end.
    const LocalDateTime next = WithDay(t, year_month_day{sys_days{day} + days{1}});
    EXPECT_EQ(IsoDay(next), "2027-01-05");
    EXPECT_EQ(next.hour * 3600 + next.minute * 60 + next.second, 9 * 3600 + 26 * 60 + 12);
    EXPECT_EQ(next.weekday, 3);  // a Tuesday
    const LocalDateTime midnight = StartOfDay(2024y / February / 29);
    EXPECT_EQ(midnight.secondsSinceMidnight(), 0);
    EXPECT_EQ(midnight.weekday, 5);  // a Thursday
}

TEST(CalendarDay, ADayPastItsMonthsEndKeepsItsNumbersAndCountsItsWeekdayOn) {
    const year_month_day day = CalendarDayOf(2012, 2, 31);
    EXPECT_FALSE(day.ok());
    EXPECT_EQ(ShortDayText(day), "31-02-12");
    // February 2012 has 29 days, so the 31st counts on two days to 2 March.
    EXPECT_EQ(WeekdayOf(day), WeekdayOf(2012y / March / 2));
}

TEST(CalendarDay, TextsOfADay) {
    EXPECT_EQ(IsoDay(CalendarDayOf(987, 6, 5)), "0987-06-05");
    EXPECT_EQ(ShortDayText(1999y / December / 31), "31-12-99");
    EXPECT_EQ(ShortDayText(2005y / March / 7), "07-03-05");
}

TEST(CalendarDay, ReadsOnlyIsoTextsOfRealDays) {
    EXPECT_EQ(ParseIsoDay("2026-12-18"), 2026y / December / 18);
    EXPECT_EQ(ParseIsoDay("2024-02-29"), 2024y / February / 29);
    for (const char* text :
         {"2026-02-29", "2026-13-01", "2026-00-10", "2026-1-18", "2026/12/18", "2026-12-1x", " 2026-12-18", ""})
        EXPECT_EQ(ParseIsoDay(text), std::nullopt) << text;
}

}  // namespace
}  // namespace tellaris
