/*
 * Checks how the lines of a daily count file become archive intervals with absolute start and end
 * moments. A helper builds a file in memory from a start, an interval length and a count, and a
 * second one converts it and reports an error as a test failure. The tests cover whole and part
 * days, files without stamps, stamps out of order and the nights the clock changes. Each
 * conversion with expected moments needs its time zone set first.
 */
#include <gtest/gtest.h>

#include "core/zone_clock.h"
#include "datafiles/archive_day.h"
#include "datafiles/time_stamps.h"
#include "fakes/more/time_zone.h"

namespace tellaris {
namespace {

// A DF file of the day with the given number of intervals of minutes each from startMinute, stamped as
// the writers stamp them, with columns 1 and 3; no stamps when stamped is false.
DayFile FileOf(const std::string& date, int startMinute, int minutes, int count, bool stamped = true) {
    DayFile file;
    // The date comes as yy/mm/dd, and the slashes are skipped: 26/01/15 gives DF260115.7.
    file.fileName = "DF" + date.substr(0, 2) + date.substr(3, 2) + date.substr(6, 2) + ".7";
    file.locationCode = "7";
    file.date = date;
    file.name = "Hall";
    file.place = "Northgate";
    file.columns = {{1, "Entrance", "Out", "In"}, {3, "Shop", "In", "Out"}};
    TimeStamps stamps(startMinute, minutes);
    for (int i = 1; i <= count; ++i) {
        const std::string stamp = stamps.next();
        file.lines.push_back({7 + i, stamped ? stamp : "", {i, 1000 + i}});
    }
    return file;
}

// A failed conversion is recorded but does not stop the test; the caller then gets an empty day,
// so check the number of intervals before using front() or back().
ArchiveDay Read(const DayFile& file) {
    std::string error;
    const auto day = ArchiveDayOf(file, "/b/" + file.fileName, error);
    EXPECT_TRUE(day) << error;
    return day.value_or(ArchiveDay{});
}

TEST(ArchiveDayOf, AWholeDayEndsAtTheNextMidnightWithItsCountsByColumn) {
    test::ScopedTimeZone zone("Europe/Amsterdam");
    const ArchiveDay day = Read(FileOf("26/01/15", 0, 15, 96));
    EXPECT_TRUE(day.whole);
    EXPECT_EQ(day.day, "2026-01-15");
    EXPECT_EQ(day.sourceFile, "/b/DF260115.7");
    // Channels and counts are indexed by column number less one: column 3 is at index 2, and
    // column 2, absent from the file, leaves index 1 empty.
    EXPECT_EQ(day.location.channels[2]->name, "Shop");
    EXPECT_FALSE(day.location.channels[1]);
    ASSERT_EQ(day.intervals.size(), 96u);
    EXPECT_EQ(IsoWithOffset(day.intervals.front().start), "2026-01-15T00:00:00+01:00");
    EXPECT_EQ(IsoWithOffset(day.intervals.back().start), "2026-01-15T23:45:00+01:00");
    EXPECT_EQ(IsoWithOffset(day.intervals.back().end), "2026-01-16T00:00:00+01:00");
    EXPECT_EQ(day.intervals.back().counts[0], 96);
    EXPECT_EQ(day.intervals.back().counts[2], 1096);
    EXPECT_FALSE(day.intervals.back().counts[1]);
}

TEST(ArchiveDayOf, APartDayIsNotWholeAndADayOfTwentyMinutesEndsAtMidnightToo) {
    test::ScopedTimeZone zone("UTC");
    EXPECT_FALSE(Read(FileOf("26/01/15", 0, 15, 48)).whole);
    // These 92 intervals do reach midnight, 60 + 92 * 15 = 1440, but the day starts at 01:00 and
    // so is not whole.
    EXPECT_FALSE(Read(FileOf("26/01/15", 60, 15, 92)).whole);
    const ArchiveDay twenty = Read(FileOf("26/01/15", 0, 20, 72));
    EXPECT_TRUE(twenty.whole);
    EXPECT_EQ(IsoWithOffset(twenty.intervals.back().end), "2026-01-16T00:00:00+00:00");
    // Without stamps the length follows from the count: 96 intervals over 1440 minutes are 15
    // minutes each.
    const ArchiveDay unstamped = Read(FileOf("26/01/15", 0, 15, 96, false));
    EXPECT_TRUE(unstamped.whole);
    EXPECT_EQ(IsoWithOffset(unstamped.intervals[1].start), "2026-01-15T00:15:00+00:00");
}

TEST(ArchiveDayOf, StampsThatDoNotFollowOneAnotherTellNoDay) {
    DayFile file = FileOf("26/01/15", 0, 15, 4);
    file.lines[2].stamp = "00:15";
    std::string error;
    EXPECT_FALSE(ArchiveDayOf(file, "f", error));
    EXPECT_EQ(error, "line 10: the stamp 00:15 does not follow the one before");
    // Seven unstamped intervals do not divide 1440 minutes evenly, so no length can be derived.
    EXPECT_FALSE(ArchiveDayOf(FileOf("26/01/15", 0, 15, 7, false), "f", error));
}

struct ChangeNight {
    const char* zone;
    const char* date;
    int hours;
    // Null on the spring nights, where no hour is repeated and the comparison is left out.
    const char* longest;  // the interval that spans the repeated hour, as start/end
};

// The nights the clock changes: every interval is kept with its counts, none overlaps the next, and the
// day lasts as long as it did.
TEST(ArchiveDayOf, ANightTheClockChangesKeepsEveryIntervalInOrderAndLastsItsHours) {
    for (const ChangeNight& n :
         {ChangeNight{"Europe/Amsterdam", "26/03/29", 23, nullptr},
          ChangeNight{"Europe/Amsterdam", "26/10/25", 25, "2026-10-25T02:45:00+02:00/2026-10-25T03:00:00+01:00"},
          ChangeNight{"America/New_York", "26/03/08", 23, nullptr},
          ChangeNight{"America/New_York", "26/11/01", 25, "2026-11-01T01:45:00-04:00/2026-11-01T02:00:00-05:00"}}) {
        SCOPED_TRACE(std::string(n.zone) + " " + n.date);
        test::ScopedTimeZone zone(n.zone);
        const ArchiveDay day = Read(FileOf(n.date, 0, 15, 96));
        ASSERT_EQ(day.intervals.size(), 96u);
        EXPECT_TRUE(day.whole);
        EXPECT_EQ(day.intervals.back().end - day.intervals.front().start, n.hours * 3600);
        std::int64_t longest = 0;
        std::string longestText;
        for (std::size_t i = 0; i < day.intervals.size(); ++i) {
            const ArchiveInterval& interval = day.intervals[i];
            EXPECT_EQ(interval.counts[0], static_cast<std::int64_t>(i + 1));
            // Equality is allowed because a skipped hour leaves empty intervals: in Amsterdam
            // 02:00 and 02:15 both become 03:00+02:00.
            EXPECT_LE(interval.start, interval.end);
            if (i > 0) {
                EXPECT_EQ(interval.start, day.intervals[i - 1].end);
            }
            // In autumn the interval from 02:45 takes in the second showing of the hour, so it
            // lasts 75 minutes instead of 15.
            if (interval.end - interval.start > longest) {
                longest = interval.end - interval.start;
                longestText = IsoWithOffset(interval.start) + "/" + IsoWithOffset(interval.end);
            }
        }
        if (n.longest) {
            EXPECT_EQ(longestText, n.longest);
        }
    }
}

}  // namespace
}  // namespace tellaris
