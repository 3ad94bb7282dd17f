/*
 * Checks the made-up traffic counts that the simulated loggers serve. SimulatedDay takes a seed, a
 * logger number, a date, an interval length and an end minute, and equal arguments must give equal
 * counts. That lets other tests compute the expected data again instead of storing it.
 */
#include "simulated_counts.h"

#include <gtest/gtest.h>

namespace tellaris::test {
namespace {

const sim::SimDate Today{2026, 3, 10};

TEST(SimulatedCountsTest, SameSeedSameBytesOtherSeedOtherBytes) {
    const std::string a = sim::EncodeDayRecord(sim::SimulatedDay(1, 1, Today, 15, sim::FullDayEnd));
    // The day is computed twice from scratch. The next two comparisons change the seed alone and
    // then the logger number alone.
    EXPECT_EQ(a, sim::EncodeDayRecord(sim::SimulatedDay(1, 1, Today, 15, sim::FullDayEnd)));
    EXPECT_NE(a, sim::EncodeDayRecord(sim::SimulatedDay(2, 1, Today, 15, sim::FullDayEnd)));
    EXPECT_NE(a, sim::EncodeDayRecord(sim::SimulatedDay(1, 2, Today, 15, sim::FullDayEnd)));
}

TEST(SimulatedCountsTest, PartOfADayIsTheBeginningOfTheWholeDay) {
    const sim::DayRecord part = sim::SimulatedDay(3, 4, Today, 10, 9 * 60);
    const sim::DayRecord whole = sim::SimulatedDay(3, 4, Today, 10, sim::FullDayEnd);
    // 540 minutes in steps of 10 make 54 intervals, and a whole day makes 1440 / 10 = 144. The
    // size is asserted first because the loop indexes both lists.
    ASSERT_EQ(part.intervals.size(), 54u);
    ASSERT_EQ(whole.intervals.size(), 144u);
    for (std::size_t i = 0; i < part.intervals.size(); ++i) EXPECT_EQ(part.intervals[i], whole.intervals[i]) << i;
}

TEST(SimulatedCountsTest, AFleetHasLargeCountsAndChannelDaysThatCountNothing) {
    int large = 0, silentChannelDays = 0;
    for (int logger = 1; logger <= 5; ++logger) {
        for (int back = 0; back < 3; ++back) {
            const sim::SimDate date = sim::DateOfDayNumber(sim::DayNumber(Today) - back);
            const sim::DayRecord day = sim::SimulatedDay(1, logger, date, 15, sim::FullDayEnd);
            for (int channel = 1; channel <= 4; ++channel) {
                long total = 0;
                // Each channel has two neighbouring counts: channel 1 uses indexes 0 and 1,
                // channel 4 uses 6 and 7.
                for (const auto& counts : day.intervals) {
                    total += counts[2 * channel - 2] + counts[2 * channel - 1];
                    // Each comparison adds 0 or 1. Counts above 255 do not fit in one byte, so the
                    // fleet must contain some to exercise larger values.
                    large += (counts[2 * channel - 2] > 255) + (counts[2 * channel - 1] > 255);
                }
                // This holds both ways: a channel announced as silent has no count all day, and
                // any other channel has at least one.
                EXPECT_EQ(total == 0, sim::ChannelCountsNothing(1, logger, date, channel));
                silentChannelDays += total == 0;
            }
        }
    }
    EXPECT_GT(large, 0);
    EXPECT_GT(silentChannelDays, 0);
}

}  // namespace
}  // namespace tellaris::test
