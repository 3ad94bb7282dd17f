/*
 * Checks how LoadCounts turns raw counter bytes into a table, with intervals and counters numbered
 * from 1 and the totals in row 0. Each counter is read as two bytes, corrected by its channel's
 * percentage or halved, and added to its total. Those totals then give the balancing factor that
 * scales one counter of a sensor, which is why row 0 keeps the sums from before the scaling.
 * Reading may run on from the end of the bytes to position 1, but only between two counters.
 */
#include <stdexcept>

#include "datafiles/count_fixtures.h"
#include "datafiles/load_counts.h"

namespace tellaris::test {
namespace {

class LoadCountsTest : public CountFileTest {
protected:
    // Loads the blocks as today's reply (first counter at position 3).
    void load(const std::string& blocks, int intervals, BalancingFactor kind = BalancingFactor::Rounded) {
        reply = TodayReply(blocks);
        counts = LoadCounts(BytesOf(reply), loc(), 3, intervals, kind);
    }
    double cell(int i, int k) { return counts[i][k]; }

    std::string reply;
    CountTable counts{};
};

TEST_F(LoadCountsTest, PositionOneIsTheFirstByte) {
    const std::string bytes("\x01\x02\x03\x04", 4);
    const CountTable loaded = LoadCounts(BytesOf(bytes), loc(), 1, 1, BalancingFactor::Rounded);
    EXPECT_EQ(loaded[1][1], 0x0102);
    EXPECT_EQ(loaded[1][2], 0x0304);
    // Each load starts from an empty table: the next counters run past the end and on at position 1.
    EXPECT_EQ(loaded[1][3], 0x0102);
    // With one interval the total equals its count.
    EXPECT_EQ(loaded[0][1], 0x0102);
}

TEST_F(LoadCountsTest, CountersAreBigEndianWithByteBase256) {
    load(Block({0x012C, 255, 256, 0xFFFF, 0, 1, 0x0100, 0x00FF}), 1);
    // The high byte comes first: 0x01 x 256 + 0x2C = 256 + 44 = 300.
    EXPECT_EQ(cell(1, 1), 300);
    EXPECT_EQ(cell(1, 2), 255);
    EXPECT_EQ(cell(1, 3), 256);
    EXPECT_EQ(cell(1, 4), 65535);
    EXPECT_EQ(cell(1, 7), 256);
    EXPECT_EQ(cell(1, 8), 255);
}

TEST_F(LoadCountsTest, CorrectionRoundsHalvesToEven) {
    loc().CHANNELCOR1 = 50;
    loc().CHANNELCOR2 = 150;
    // CHANNELCOR1 applies to counters 1 and 2, CHANNELCOR2 to 3 and 4. The 77 in counter 5 belongs
    // to neither and must come through unchanged.
    load(Block({5, 7, 3, 1, 77, 0, 0, 0}) + Block({1, 3, 0, 0, 0, 0, 0, 0}), 2);
    EXPECT_EQ(cell(1, 1), 2);  // 2.5
    EXPECT_EQ(cell(1, 2), 4);  // 3.5
    EXPECT_EQ(cell(1, 3), 4);  // 4.5
    EXPECT_EQ(cell(1, 4), 2);  // 1.5
    EXPECT_EQ(cell(1, 5), 77);
    EXPECT_EQ(cell(2, 1), 0);  // 0.5
    EXPECT_EQ(cell(2, 2), 2);  // 1.5
    // Totals add the corrected and rounded counts, 2 + 0 here and 4 + 2 below, not the raw 5 + 1
    // and 7 + 3.
    EXPECT_EQ(cell(0, 1), 2);
    EXPECT_EQ(cell(0, 2), 6);
}

TEST_F(LoadCountsTest, HalvesTheSecondCounterOfABothWaysChannelOnSensorSettingZero) {
    loc().SENSORTYPE1 = 0;
    loc().CHANNELTYPE1 = 2;
    loc().CHANNELTYPE2 = 2;
    loc().CHANNELTYPE3 = 2;  // SENSORTYPE2 is 1: no halving there
    load(Block({7, 7, 9, 9, 7, 7, 0, 0}), 1);
    EXPECT_EQ(cell(1, 1), 7);
    // Halving drops the fraction, so 3.5 becomes 3, whereas the correction above rounds 3.5 to 4.
    EXPECT_EQ(cell(1, 2), 3);
    EXPECT_EQ(cell(1, 3), 9);
    EXPECT_EQ(cell(1, 4), 4);
    EXPECT_EQ(cell(1, 6), 7);
    // The halved count goes into the total, so halving comes before the summing.
    EXPECT_EQ(cell(0, 2), 3);
}

TEST_F(LoadCountsTest, BalancingFactors) {
    struct Case {
        int setting;
        double numerator, denominator;
        double rounded, exact;
    };
    const Case cases[] = {
        {2, 25, 10, 2, 2.5},                                     // 2.5 rounds to even
        {2, 35, 10, 4, 3.5}, {2, 0, 0, 1, 1}, {2, 25, 0, 1, 1},  // no denominator: 1, not an error
        {2, 10, 25, 1, 1},  // rounded 0 counts as 1; the exact factor only scales up
        {3, 10, 25, 1, 0.4}, {3, 0, 7, 1, 1}, {3, 7, 0, 1, 1},  {3, 75, 10, 8, 7.5},
    };
    // A numerator or denominator of 0 gives factor 1, so counts are never wiped out or divided by
    // zero. The two settings differ only in the exact factor: 10 / 25 stays 0.4 with setting 3 but
    // is lifted to 1 with setting 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "setting " << c.setting << " " << c.numerator << "/" << c.denominator);
        EXPECT_EQ(BalancingFactorOf(c.setting, c.numerator, c.denominator, BalancingFactor::Rounded), c.rounded);
        EXPECT_EQ(BalancingFactorOf(c.setting, c.numerator, c.denominator, BalancingFactor::Exact), c.exact);
    }
}

TEST_F(LoadCountsTest, BalancingScalesOneCounterAndLeavesTheTotals) {
    // T2 = 10, T4 = 25: setting 2 scales counter 2 by T4 / T2.
    const std::string blocks = Block({0, 3, 0, 20, 0, 5, 0, 1}) + Block({0, 7, 0, 5, 0, 5, 0, 1});
    loc().SENSORTYPE1 = 2;
    loc().SENSORTYPE2 = 3;  // T6 / T8 = 10 / 2 scales counter 8
    // The factor 25 / 10 = 2.5 is rounded to 2 before use, so 3 becomes 6 and 7 becomes 14.
    load(blocks, 2, BalancingFactor::Rounded);
    EXPECT_EQ(cell(1, 2), 6);
    EXPECT_EQ(cell(2, 2), 14);
    EXPECT_EQ(cell(1, 8), 5);
    // Still 3 + 7, although the scaled counts add up to 20.
    EXPECT_EQ(cell(0, 2), 10);
    EXPECT_EQ(cell(0, 8), 2);
    EXPECT_EQ(cell(1, 4), 20);

    // Loading again starts from the raw bytes, so the factors do not pile up. Here 2.5 is used
    // unrounded and only the product is rounded.
    load(blocks, 2, BalancingFactor::Exact);
    EXPECT_EQ(cell(1, 2), 8);   // 7.5 to even
    EXPECT_EQ(cell(2, 2), 18);  // 17.5 to even
}

TEST_F(LoadCountsTest, ADenominatorTotalOfZeroLeavesTheCountsAsTheyAre) {
    loc().SENSORTYPE1 = 2;
    load(Block({0, 0, 0, 20, 0, 0, 0, 0}), 1, BalancingFactor::Rounded);
    // T4 / T2 would be 20 / 0; the factor falls back to 1.
    EXPECT_EQ(cell(1, 2), 0);
    EXPECT_EQ(cell(1, 4), 20);
}

TEST_F(LoadCountsTest, FiveMinuteDayFitsAndMoreThanThreeHundredIntervalsDoNot) {
    const auto rule = [](int i, int k) { return k == 1 ? i : 0; };
    load(Blocks(288, rule), 288);
    EXPECT_EQ(cell(288, 1), 288);
    EXPECT_EQ(cell(0, 1), 288 * 289 / 2);
    // The table has room for 300 intervals, and a longer load is refused with an exception rather
    // than cut off.
    EXPECT_THROW(load(Blocks(301, rule), 301), std::length_error);
}

TEST_F(LoadCountsTest, CountsRunningPastTheEndContinueAtPositionOne) {
    // Image of 20 bytes, first counter at 17: counters 1 and 2 at 17..20, counter 3 at positions 1 and 2.
    std::string image(20, '\0');
    image[0] = 0x01;
    image[1] = 0x02;
    image[16] = 0x00;
    image[17] = 0x07;
    image[18] = 0x00;
    image[19] = 0x09;
    counts = LoadCounts(BytesOf(image), loc(), 17, 1, BalancingFactor::Rounded);
    EXPECT_EQ(cell(1, 1), 7);
    EXPECT_EQ(cell(1, 2), 9);
    EXPECT_EQ(cell(1, 3), 0x0102);
}

TEST_F(LoadCountsTest, ACounterReadPastTheEndIsAnError) {
    const std::string image(20, '\0');
    // From 16 the counters start at 16, 18 and 20, and the third would need byte 21. Going on at
    // position 1 never splits a counter.
    EXPECT_THROW(LoadCounts(BytesOf(image), loc(), 16, 1, BalancingFactor::Rounded), std::out_of_range);
    // Position 21 is reached without error when counters run on, but it is not accepted as a
    // start.
    EXPECT_THROW(LoadCounts(BytesOf(image), loc(), 21, 1, BalancingFactor::Rounded), std::out_of_range);
    EXPECT_THROW(LoadCounts(BytesOf(image), loc(), 0, 1, BalancingFactor::Rounded), std::out_of_range);
}

}  // namespace
}  // namespace tellaris::test
