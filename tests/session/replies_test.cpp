/*
 * Tests how received bytes are judged and decoded, using reply frames built by hand with a valid
 * check byte. ClassifyReply decides whether a buffer is a whole, sound reply of the expected
 * length, and the decoders then pick words, the clock, the size of today's record or raw memory
 * out of one.
 */
#include "session/replies.h"

#include <gtest/gtest.h>

#include "fakes/more/bytes.h"
#include "session/link.h"

namespace tellaris::test {
namespace {

// A reply frame of the given data bytes with a correct check byte.
std::string Reply(std::initializer_list<int> data) {
    std::string reply = Bytes({0xFF, 0x00});
    for (int b : data) reply += static_cast<char>(b);
    reply += '\0';
    reply.back() = static_cast<char>(CheckByte(reply));
    return reply;
}

TEST(RepliesTest, ABufferIsAReplyOnlyAtItsLengthBeginningWithFFAndWithItsCheckByte) {
    const std::string good = Reply({0x01, 0x2C});
    std::string damaged = good;
    damaged.back() = static_cast<char>(damaged.back() ^ 0x01);
    std::string notFF = good;
    notFF[0] = 0x06;
    // Five is the two leading bytes, two data bytes and the check byte.
    EXPECT_EQ(ClassifyReply(good, 5), ReplyState::Sound);
    EXPECT_EQ(ClassifyReply(damaged, 5), ReplyState::Damaged);
    EXPECT_EQ(ClassifyReply(notFF, 5), ReplyState::NotFF);
    EXPECT_EQ(ClassifyReply(good.substr(0, 4), 5), ReplyState::Incomplete);
    EXPECT_EQ(ClassifyReply(good + '\0', 5), ReplyState::Incomplete);  // surplus bytes never match
    // An empty buffer does have the expected length of 0, but is still no reply.
    EXPECT_EQ(ClassifyReply("", 0), ReplyState::Incomplete);
}

TEST(RepliesTest, WordsClockAndTodaySizeAreDecodedFromTheirBytes) {
    // The high byte comes first: 1 * 256 + 44 = 300.
    EXPECT_EQ(ReplyWord(Reply({0x01, 0x2C})), 300);
    EXPECT_EQ(ReplyWord(Reply({0xFF, 0xFF})), 65535);

    const LoggerClock clock = DecodeClock(Reply({9, 5, 26, 12, 18, 0}));
    EXPECT_EQ(clock.hour, 9);
    EXPECT_EQ(clock.minute, 5);
    EXPECT_EQ(clock.year, 26);
    EXPECT_EQ(clock.month, 12);
    EXPECT_EQ(clock.day, 18);

    // Bytes 3 to 12: a day-record header (year, month, day, start, end, count, interval, flags).
    const TodaySize size = DecodeTodaySize(Reply({26, 12, 18, 0, 15, 23, 59, 4, 5, 16}));
    EXPECT_EQ(size.startHour, 0);
    EXPECT_EQ(size.startMinute, 15);
    EXPECT_EQ(size.endHour, 23);
    EXPECT_EQ(size.endMinute, 59);
    EXPECT_EQ(size.count, 260);  // a flag byte above 15 adds 256
    EXPECT_EQ(size.intervalMinutes, 5);
    // A flag byte of exactly 15 adds nothing, so the count stays 40.
    EXPECT_EQ(DecodeTodaySize(Reply({26, 12, 18, 0, 0, 10, 0, 40, 15, 15})).count, 40);
    // 95 * 16 + 20 = 1540.
    EXPECT_EQ(TodayDataLength(95), 1540);

    const std::string block = Reply({0xAB, 0xCD, 0xEF});
    EXPECT_EQ(MemoryBytes(block), Bytes({0xAB, 0xCD, 0xEF}));
}

}  // namespace
}  // namespace tellaris::test
