/*
 * Covers both directions of the serial protocol: building reply frames with their check byte, and
 * picking 11-byte command frames out of a byte stream. The reader keeps state between calls: feed
 * adds bytes, and next hands out one complete frame at a time or nothing. The tests cut, join and
 * damage the stream to show that frame borders do not depend on how the bytes arrive.
 */
#include "logger_frames.h"

#include <gtest/gtest.h>

#include "fakes/more/bytes.h"

namespace tellaris::test {
namespace {

const std::string ReadClockFrame = Bytes({0xFF, 0xFF, 0x02, 0, 0, 0, 0, 0, 0, 0, 0x70});
const std::string CodeFrame = Bytes({0xFF, 0xFF, 0x03, 0, 0, 0x04, 0, 0x03, 0, 0, 0x76});

TEST(LoggerFramesTest, ReplyFramesCarryTheCheckRule) {
    // The check byte is the exclusive-or of all bytes before it and 0x72: FF ^ 03 ^ 00 ^ 65 ^ 72 =
    // EB.
    EXPECT_EQ(sim::ReplyFrame(0x03, Bytes({0x00, 0x65})), Bytes({0xFF, 0x03, 0x00, 0x65, 0xEB}));
    EXPECT_EQ(sim::ReplyFrame(0x02, Bytes({0x0A, 0x07, 0x1A, 0x03, 0x0A, 0x03})),
              Bytes({0xFF, 0x02, 0x0A, 0x07, 0x1A, 0x03, 0x0A, 0x03, 0x92}));
    EXPECT_EQ(sim::ReplyFrame(0x00, ""), Bytes({0xFF, 0x00, 0x8D}));
    // The whole frame is passed, yet its last byte is left out of the sum; included, it would
    // cancel the result to 0.
    EXPECT_EQ(sim::FrameCheck(ReadClockFrame), 0x70);
    EXPECT_EQ(sim::FrameCheck(CodeFrame), 0x76);
}

TEST(LoggerFramesTest, ReaderDecodesTheFieldsOfAFrame) {
    sim::CommandReader reader;
    // D3 is 0xFF here, the same value as the two leading bytes, and must still be read as data.
    reader.feed(Bytes({0xFF, 0xFF, 0x03, 0, 0, 0xFF, 0x03, 0x00, 0x02, 0, 0x8F}));
    const auto frame = reader.next();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->cmd, 3);
    EXPECT_EQ(frame->D3(), 0xFF);
    EXPECT_EQ(frame->D2(), 0x03);
    EXPECT_EQ(frame->D1(), 0x00);
    EXPECT_EQ(frame->D0(), 0x02);
    EXPECT_FALSE(reader.next());
}

TEST(LoggerFramesTest, ReaderJoinsPiecesAndSeparatesFramesSentTogether) {
    sim::CommandReader reader;
    reader.feed(ReadClockFrame.substr(0, 4));
    EXPECT_FALSE(reader.next());
    reader.feed(ReadClockFrame.substr(4) + CodeFrame + CodeFrame.substr(0, 1));
    auto first = reader.next();
    auto second = reader.next();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->bytes, ReadClockFrame);
    EXPECT_EQ(second->bytes, CodeFrame);
    EXPECT_FALSE(reader.next());
    // The single byte left over is the start of a third frame and has to stay in the reader for
    // the next feed.
    EXPECT_EQ(reader.waitingBytes(), 1u);
}

TEST(LoggerFramesTest, ReaderSkipsDamagedShortAndStrayBytes) {
    struct Case {
        const char* what;
        std::string before;
    };
    std::string damaged = ReadClockFrame;
    damaged.back() = 0x71;
    const Case cases[] = {
        {"wrong check byte", damaged},
        {"short frame", ReadClockFrame.substr(0, 7)},
        {"frame of twelve bytes", ReadClockFrame.substr(0, 10) + Bytes({0x00, 0x00})},
        {"stray bytes", Bytes({0x06, 0x00, 0xFF, 0x12})},
    };
    for (const Case& c : cases) {
        sim::CommandReader reader;
        reader.feed(c.before + CodeFrame);
        const auto frame = reader.next();
        ASSERT_TRUE(frame) << c.what;
        EXPECT_EQ(frame->bytes, CodeFrame) << c.what;
        EXPECT_FALSE(reader.next()) << c.what;
        // Exactly the bytes ahead of the good frame count as skipped, for example 7 for the short
        // frame.
        EXPECT_EQ(reader.skippedBytes(), c.before.size()) << c.what;
    }
}

}  // namespace
}  // namespace tellaris::test
