/*
 * Checks how day records are laid out in a logger's memory and read back by address. The first
 * seven bytes are registers holding today's address, the code and the memory size; records follow,
 * oldest first and today last. BuildMemoryImage either drops old records that do not fit or, with
 * wrapping on, lets one run past the end and continue at address 0.
 */
#include "memory_image.h"

#include <gtest/gtest.h>

#include "fakes/more/bytes.h"

namespace tellaris::test {
namespace {

TEST(MemoryImageTest, RecordsFollowTheRegistersAndThePointerNamesToday) {
    const std::string older = "ABCDEFGHIJ";
    const std::string today = "0123456789abcdef";
    const sim::MemoryImage image = sim::BuildMemoryImage({older, today}, 40, 0x0102, false);
    // Today starts at 7 + 10 = 17 = 0x11, and 0x28 is the size of 40. The records end at 33,
    // leaving seven zero bytes.
    const std::string expected =
        Bytes({0x00, 0x11, 0x00, 0x01, 0x02, 0x00, 0x28}) + older + today + std::string(7, '\0');
    EXPECT_EQ(image.bytes, expected);
    EXPECT_EQ(image.todayAddress, 17);
    EXPECT_EQ(image.recordsKept, 2);
}

TEST(MemoryImageTest, RecordsThatDoNotFitAreDroppedOldestFirst) {
    // Both records need 7 + 10 + 16 = 33 bytes and only 30 exist, so the older one goes and today
    // moves up to address 7.
    const sim::MemoryImage image = sim::BuildMemoryImage({"ABCDEFGHIJ", "0123456789abcdef"}, 30, 7, false);
    EXPECT_EQ(image.recordsKept, 1);
    EXPECT_EQ(image.bytes.substr(0, 7), Bytes({0x00, 0x07, 0x00, 0x00, 0x07, 0x00, 0x1E}));
    EXPECT_EQ(image.bytes.substr(7, 16), "0123456789abcdef");

    const sim::MemoryImage none = sim::BuildMemoryImage({"0123456789abcdef"}, 20, 7, false);
    EXPECT_EQ(none.recordsKept, 0);
    // Even today needs 23 bytes of 20, so nothing is kept and the pointer is 0.
    EXPECT_EQ(none.bytes.substr(0, 2), Bytes({0, 0}));
}

TEST(MemoryImageTest, WrappingRecordGoesOnAtAddressZeroUnderTheRegisters) {
    // A record of a header and two blocks (42 bytes) crosses the end after its first block.
    std::string older;
    for (int i = 0; i < 42; ++i) older.push_back(static_cast<char>('a' + i % 26));
    const std::string today = std::string(10, 'H') + std::string(16, 'B');
    const sim::MemoryImage image = sim::BuildMemoryImage({older, today}, 80, 0x0A0B, true);

    std::string expected(80, '\0');
    expected.replace(54, 26, older.substr(0, 26));  // addresses 54..79
    expected.replace(0, 16, older.substr(26));      // 0..15, of which 0..6 are then overwritten
    expected.replace(16, 26, today);                // 16..41
    // The registers go in last because they win over the record bytes at 0..6; the pointer 0x10 is
    // today's address 16.
    expected.replace(0, 7, Bytes({0x00, 0x10, 0x00, 0x0A, 0x0B, 0x00, 0x50}));
    EXPECT_EQ(image.bytes, expected);
    EXPECT_EQ(image.todayAddress, 16);
    EXPECT_TRUE(image.wraps);
}

TEST(MemoryImageTest, AddressesBeyondTheMemoryReadAsZero) {
    const sim::MemoryImage image = sim::BuildMemoryImage({"XY"}, 10, 0x0102, false);
    // Both ends of the range are included, so 6 to 12 gives seven bytes: the low byte of the size,
    // the record, one unused byte and three past the end.
    EXPECT_EQ(image.read(6, 12), Bytes({0x0A, 'X', 'Y', 0, 0, 0, 0}));
    EXPECT_EQ(image.read(70000, 70001), Bytes({0, 0}));

    // A memory of size 0 still tells its pointer, code and size.
    const sim::MemoryImage empty = sim::BuildMemoryImage({"XY"}, 0, 0x0102, false);
    EXPECT_EQ(empty.read(0, 8), Bytes({0, 0, 0, 0x01, 0x02, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace tellaris::test
