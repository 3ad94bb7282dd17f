/*
 * Drives a simulated logger in memory and compares its replies byte by byte. A test creates the
 * logger with a configuration and a start time in seconds, then passes each command to answer with
 * a time of its own choosing, so the clock moves only as the test says. Joined turns the timed
 * pieces of a reply back into one string for comparing. The logger keeps its clock and its used-up
 * faults between calls, so the order of calls within a test matters.
 */
#include "sim_logger.h"

#include <gtest/gtest.h>

#include "fakes/more/bytes.h"
#include "simulated_counts.h"

namespace tellaris::test {
namespace {

using sim::CommandFrame;
using sim::LoggerConfig;
using sim::Response;
using sim::SimLogger;

// The data bytes are given from d5 down to d0, the order in which they follow the command byte in
// a frame.
CommandFrame Command(int cmd, int d5 = 0, int d4 = 0, int d3 = 0, int d2 = 0, int d1 = 0, int d0 = 0) {
    CommandFrame c;
    c.cmd = cmd;
    c.d = {d5, d4, d3, d2, d1, d0};
    return c;
}

// Both addresses are inclusive and go low byte first, the end before the start: ReadMemory(512,
// 1023) passes 0xFF, 0x03, 0x00, 0x02 and so asks for 512 bytes.
CommandFrame ReadMemory(int start, int end) { return Command(3, 0, 0, end & 0xFF, end >> 8, start & 0xFF, start >> 8); }

// At 10:07 with intervals of 15 minutes the last finished one ends at 10:00, so today's record
// holds 600 / 15 = 40 intervals, and two days mean a full yesterday before it. The bytes expected
// below follow from these values, so a change here moves them.
LoggerConfig Config() {
    LoggerConfig c;
    c.code = 101;
    c.seed = 7;
    c.days = 2;
    c.intervalMinutes = 15;
    c.memSize = 4096;
    c.date = {2026, 3, 10};
    c.minuteOfDay = 10 * 60 + 7;
    return c;
}

// The whole reply, pieces joined.
std::string Joined(const Response& r) {
    std::string all;
    for (const auto& piece : r.pieces) all += piece.bytes;
    return all;
}

TEST(SimLoggerTest, AnswersTheIdentificationAndClockCommands) {
    SimLogger logger(Config(), 100.0);
    // Code 101 is 0x65, high byte first. The last byte is the XOR of those before it and 0x72:
    // 0xFF ^ 0x03 ^ 0x00 ^ 0x65 ^ 0x72 = 0xEB.
    EXPECT_EQ(Joined(logger.answer(ReadMemory(3, 4), 100.0)), Bytes({0xFF, 0x03, 0x00, 0x65, 0xEB}));
    // 10:07 on 10 March 2026, a Tuesday (3).
    EXPECT_EQ(Joined(logger.answer(Command(2), 100.0)), Bytes({0xFF, 0x02, 0x0A, 0x07, 0x1A, 0x03, 0x0A, 0x03, 0x92}));
    // The clock runs on.
    EXPECT_EQ(Joined(logger.answer(Command(2), 165.0)).substr(2, 2), Bytes({0x0A, 0x08}));
    // Memory size 4096 and the pointer behind yesterday's full day (7 + 1546 = 1553).
    EXPECT_EQ(Joined(logger.answer(ReadMemory(5, 6), 100.0)).substr(2, 2), Bytes({0x10, 0x00}));
    // 1553 is 0x0611. The record behind it is 10 header bytes and 96 intervals of 16 bytes, 1546
    // in all, starting at address 7.
    EXPECT_EQ(Joined(logger.answer(ReadMemory(0, 1), 100.0)).substr(2, 2), Bytes({0x06, 0x11}));
}

TEST(SimLoggerTest, SetClockIsAcknowledgedAndTheClockFollows) {
    SimLogger logger(Config(), 0.0);
    // The order is hour, minute, year without its century, month, day, weekday. Weekdays count
    // from Sunday as 1, so Thursday 31 December 2026 gives 5.
    EXPECT_EQ(Joined(logger.answer(Command(1, 23, 58, 26, 12, 31, 5), 50.0)), Bytes({0x06}));
    EXPECT_EQ(Joined(logger.answer(Command(2), 50.0)), sim::ReplyFrame(2, Bytes({23, 58, 26, 12, 31, 5})));
    // Past midnight into the new year, a Friday (6).
    EXPECT_EQ(Joined(logger.answer(Command(2), 50.0 + 180)), sim::ReplyFrame(2, Bytes({0, 1, 27, 1, 1, 6})));
    // Values that are no time are not taken and not acknowledged.
    EXPECT_TRUE(logger.answer(Command(1, 24, 0, 26, 1, 1, 1), 60.0).pieces.empty());
    // 30 February has each number within its usual range, so the date must be checked as a whole.
    EXPECT_TRUE(logger.answer(Command(1, 10, 0, 26, 2, 30, 1), 60.0).pieces.empty());
}

TEST(SimLoggerTest, MemoryBlocksComeFromTheImage) {
    SimLogger logger(Config(), 0.0);
    const std::string block = Joined(logger.answer(ReadMemory(512, 1023), 0.0));
    // 0xFF and the command byte, 512 bytes of memory and the check byte make 515.
    ASSERT_EQ(block.size(), 515u);
    EXPECT_EQ(block.substr(2, 512), logger.image().bytes.substr(512, 512));
    EXPECT_EQ(block.back(), static_cast<char>(sim::FrameCheck(block)));
    // Yesterday's header right behind the registers.
    EXPECT_EQ(Joined(logger.answer(ReadMemory(7, 16), 0.0)).substr(2, 10),
              Bytes({0x1A, 0x03, 0x09, 0x00, 0x00, 0x17, 0x3B, 0x5F, 0x0F, 0x00}));
    // Past the memory size everything is 0.
    EXPECT_EQ(Joined(logger.answer(ReadMemory(65024, 65535), 0.0)), sim::ReplyFrame(3, std::string(512, '\0')));
    // An end before the start is no request.
    EXPECT_TRUE(logger.answer(ReadMemory(10, 9), 0.0).pieces.empty());
}

TEST(SimLoggerTest, TodaySizeAndDataDescribeTodaysRecord) {
    SimLogger logger(Config(), 0.0);
    // After the date come the start 00:00, the end 10:00 (0x0A, 0x00), 0x28 = 40 intervals and
    // their length 0x0F = 15 minutes.
    EXPECT_EQ(Joined(logger.answer(Command(11), 0.0)),
              Bytes({0xFF, 0x0B, 0x1A, 0x03, 0x0A, 0x00, 0x00, 0x0A, 0x00, 0x28, 0x0F, 0x00, 0xB8}));
    const std::string data = Joined(logger.answer(Command(6), 0.0));
    // 2 leading bytes, 40 * 16 = 640 of intervals, 17 zeros and the check byte make 660.
    ASSERT_EQ(data.size(), 16u * 40 + 20);
    const sim::DayRecord today = sim::SimulatedDay(7, 1, {2026, 3, 10}, 15, 600);
    EXPECT_EQ(data.substr(2, 16 * 40), sim::EncodeIntervalBlocks(today));
    EXPECT_EQ(data.substr(2 + 16 * 40, 17), std::string(17, '\0'));
}

TEST(SimLoggerTest, FullTodayHasTheExtraBlockAndOnePaddingByte) {
    LoggerConfig c = Config();
    c.fullToday = true;
    SimLogger logger(c, 0.0);
    // The full day ends at 23:59 and gives 0x5F = 95 as its count, although 96 blocks are sent.
    // The data reply is sized for one block more than the count, which here holds real counts
    // instead of zeros.
    EXPECT_EQ(Joined(logger.answer(Command(11), 0.0)).substr(2, 10),
              Bytes({0x1A, 0x03, 0x0A, 0x00, 0x00, 0x17, 0x3B, 0x5F, 0x0F, 0x00}));
    const std::string data = Joined(logger.answer(Command(6), 0.0));
    // 2 + 96 * 16 + 1 padding byte + 1 check byte = 1540, which is also (95 + 1) * 16 + 4.
    ASSERT_EQ(data.size(), 1540u);
    EXPECT_EQ(data.substr(2, 96 * 16), sim::EncodeIntervalBlocks(logger.today()));
    EXPECT_EQ(data[2 + 96 * 16], '\0');
}

TEST(SimLoggerTest, FaultsChangeTheRepliesAsConfigured) {
    const std::string good = sim::ReplyFrame(3, Bytes({0x00, 0x65}));
    std::string damaged = good;
    // Flipping bits with 0x5A turns the check byte 0xEB into 0xB1, and nothing else in the reply
    // changes.
    damaged.back() = static_cast<char>(damaged.back() ^ 0x5A);

    {
        LoggerConfig c = Config();
        c.faults.damageCheck = {3};
        c.faults.damageTimes = 2;
        SimLogger logger(c, 0.0);
        EXPECT_EQ(Joined(logger.answer(ReadMemory(3, 4), 0)), damaged);
        EXPECT_EQ(Joined(logger.answer(ReadMemory(3, 4), 0)), damaged);
        EXPECT_EQ(Joined(logger.answer(ReadMemory(3, 4), 0)), good);
        // Other commands keep their check byte.
        const std::string clock = Joined(logger.answer(Command(2), 0));
        EXPECT_EQ(sim::FrameCheck(clock), static_cast<unsigned char>(clock.back()));
    }
    {
        LoggerConfig c = Config();
        c.faults.splitPieces = 3;
        c.faults.splitGapMs = 40;
        c.faults.delayMs = 100;
        c.faults.surplusByte = true;
        SimLogger logger(c, 0.0);
        // The surplus byte is added before the split, so 6 bytes make three pieces of 2. They are
        // due at 100, 140 and 180 ms: the delay first, then one gap of 40 ms per further piece.
        const Response r = logger.answer(ReadMemory(3, 4), 0);
        ASSERT_EQ(r.pieces.size(), 3u);
        EXPECT_EQ(r.pieces[0].bytes, good.substr(0, 2));
        EXPECT_EQ(r.pieces[1].bytes, good.substr(2, 2));
        EXPECT_EQ(r.pieces[2].bytes, good.substr(4) + '\xAA');
        EXPECT_EQ(r.pieces[0].atMs, 100);
        EXPECT_EQ(r.pieces[2].atMs, 180);
    }
    {
        LoggerConfig c = Config();
        c.faults.silent = {2};
        c.faults.noAck = true;
        c.faults.closeAfter = 3;
        // The second answer to command 3 is the one that closes. That reply is still complete, and
        // the first one leaves the connection open.
        c.faults.closeAfterTimes = 2;
        SimLogger logger(c, 0.0);
        EXPECT_TRUE(logger.answer(Command(2), 0).pieces.empty());
        EXPECT_TRUE(logger.answer(Command(1, 8, 30, 26, 3, 10, 3), 0).pieces.empty());
        EXPECT_FALSE(logger.answer(ReadMemory(3, 4), 0).closeAfter);
        const Response second = logger.answer(ReadMemory(3, 4), 0);
        EXPECT_TRUE(second.closeAfter);
        EXPECT_EQ(Joined(second), good);
        // The clock was set although it was not acknowledged.
        EXPECT_EQ(logger.clockSeconds(0) % 86400, 8 * 3600 + 30 * 60);
    }
    {
        LoggerConfig c = Config();
        c.faults.stuckDate = sim::SimDate{2025, 1, 2};
        c.faults.todayCount = 260;
        c.faults.todayIntervalZero = true;
        SimLogger logger(c, 0.0);
        EXPECT_EQ(Joined(logger.answer(Command(1, 8, 30, 26, 3, 10, 3), 0)), Bytes({0x06}));
        // The time follows the set command but the date stays at the configured one, and the
        // weekday goes with that date: 2 January 2025 was a Thursday, 5.
        EXPECT_EQ(Joined(logger.answer(Command(2), 0)), sim::ReplyFrame(2, Bytes({8, 30, 25, 1, 2, 5})));
        // 260 is 0x104: its low byte 0x04 stands in the count, the interval length is 0, and the
        // remaining 1 shows in the upper half of the last byte as 0x10.
        EXPECT_EQ(Joined(logger.answer(Command(11), 0)).substr(9, 3), Bytes({0x04, 0x00, 0x10}));
        EXPECT_EQ(Joined(logger.answer(Command(6), 0)).size(), 16u * 260 + 20);
    }
}

}  // namespace
}  // namespace tellaris::test
