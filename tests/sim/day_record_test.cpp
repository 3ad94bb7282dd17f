/*
 * Pins the byte layout of an encoded day record: a 10-byte header followed by one 16-byte block
 * per interval. Day sizes the block list through sim::IntervalBlocks, so each header case checks
 * the block rule together with the encoder. The header count and the number of blocks are not
 * always equal, and the cases cover both outcomes. Later tests fix the order of the counters in a
 * block and of the blocks in a record.
 */
#include "day_record.h"

#include <gtest/gtest.h>

#include "fakes/more/bytes.h"

namespace tellaris::test {
namespace {

using sim::DayRecord;

DayRecord Day(sim::SimDate date, int start, int end, int interval) {
    DayRecord r;
    r.date = date;
    r.startMinute = start;
    r.endMinute = end;
    r.intervalMinutes = interval;
    // Tests that set counters index into this list, so start, end and interval must give enough
    // blocks: 0 to 30 at 15 minutes gives two.
    r.intervals.resize(sim::IntervalBlocks(start, end, interval));
    return r;
}

TEST(DayRecordTest, HeadersMatchHandWrittenBytes) {
    struct Case {
        DayRecord record;
        std::string header;
        int blocks;
    };
    const Case cases[] = {
        // 8 May 2012, a full day of 15-minute intervals: 95 in the header, 96 blocks.
        {Day({2012, 5, 8}, 0, 23 * 60 + 59, 15), Bytes({0x0C, 0x05, 0x08, 0x00, 0x00, 0x17, 0x3B, 0x5F, 0x0F, 0x00}),
         96},
        // A full day of 5-minute intervals: 287 = 0x11F, so low byte 1F and flags 16.
        {Day({2026, 12, 31}, 0, 23 * 60 + 59, 5), Bytes({0x1A, 0x0C, 0x1F, 0x00, 0x00, 0x17, 0x3B, 0x1F, 0x05, 0x10}),
         288},
        // Hours: 23 in the header, 24 blocks.
        {Day({2026, 1, 2}, 0, 23 * 60 + 59, 60), Bytes({0x1A, 0x01, 0x02, 0x00, 0x00, 0x17, 0x3B, 0x17, 0x3C, 0x00}),
         24},
        // A day counted up to 10:00 at 15 minutes: 40 intervals, no extra block.
        {Day({2026, 3, 10}, 0, 10 * 60, 15), Bytes({0x1A, 0x03, 0x0A, 0x00, 0x00, 0x0A, 0x00, 0x28, 0x0F, 0x00}), 40},
        // 30 minutes, full day: 47 and 48 blocks.
        {Day({2000, 2, 29}, 0, 23 * 60 + 59, 30), Bytes({0x00, 0x02, 0x1D, 0x00, 0x00, 0x17, 0x3B, 0x2F, 0x1E, 0x00}),
         48},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sim::EncodeDayHeader(c.record), c.header);
        EXPECT_EQ(static_cast<int>(c.record.intervals.size()), c.blocks);
        // Ten header bytes plus 16 per block: 96 blocks make 1546 bytes.
        EXPECT_EQ(sim::EncodeDayRecord(c.record).size(), 10u + 16u * c.blocks);
    }
}

TEST(DayRecordTest, IntervalBlockHoldsEightBigEndianCounters) {
    // 255 and 256 sit side by side because 00 FF and 01 00 show a swapped byte order at once.
    const sim::IntervalCounts counts = {1, 300, 0, 255, 256, 65535, 2, 0x1234};
    EXPECT_EQ(sim::EncodeIntervalBlock(counts),
              Bytes({0x00, 0x01, 0x01, 0x2C, 0x00, 0x00, 0x00, 0xFF, 0x01, 0x00, 0xFF, 0xFF, 0x00, 0x02, 0x12, 0x34}));
}

TEST(DayRecordTest, RecordIsHeaderThenBlocksInOrder) {
    DayRecord r = Day({2026, 3, 10}, 0, 30, 15);
    r.intervals[0] = {1, 2, 3, 4, 5, 6, 7, 8};
    r.intervals[1] = {0x100, 0, 0, 0, 0, 0, 0, 0x0201};
    const std::string expected = Bytes({0x1A, 0x03, 0x0A, 0x00, 0x00, 0x00, 0x1E, 0x02, 0x0F, 0x00}) +
                                 Bytes({0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8}) +
                                 Bytes({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1});
    EXPECT_EQ(sim::EncodeDayRecord(r), expected);
}

}  // namespace
}  // namespace tellaris::test
