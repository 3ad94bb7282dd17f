/*
 * Checks the search for day records in a circular memory image: which headers pass, where the scan
 * goes on and when a run of searches ends. The fixture holds the image, the scan state and the
 * error texts; NextDayRecord moves the scan state on, so the result of one search depends on those
 * before it. Tests either call start and step through single searches, or let findAll set up the
 * scan and search until nothing is found. Positions count from 1, and a record is reported by its
 * first block, ten header bytes behind its start.
 */
#include <algorithm>
#include <random>
#include <vector>

#include "datafiles/count_fixtures.h"
#include "datafiles/day_record.h"

namespace tellaris::test {
namespace {

class NextDayRecordTest : public CountFileTest {
protected:
    // The first-block positions of the records found, one search after another, until a search finds none.
    // Errors of the searches are kept in errors.
    std::vector<int> findAll(const std::string& image, int pointer, int maxSearches = 50) {
        // The image is copied and the scan set anew on each call, so one test can make several
        // independent runs.
        memory = image;
        scan = ScanState{pointer, pointer, false, 0};
        std::vector<int> found;
        // The limit keeps a scan that never reports its end from hanging the test; the surplus
        // records then show up in the comparison.
        for (int n = 0; n < maxSearches; ++n) {
            const DayRecordFound f = next();
            if (f.firstBlock == 0) break;
            found.push_back(f.firstBlock);
        }
        return found;
    }
    // One search from where the scan stands.
    DayRecordFound next() {
        DayRecordFound f = NextDayRecord(BytesOf(memory), scan);
        if (!f.error.empty()) errors.push_back(f.error);
        return f;
    }
    void start(const std::string& image, int pointer) {
        memory = image;
        scan = ScanState{pointer, pointer, false, 0};
    }

    std::string memory;
    ScanState scan;
    // Neither findAll nor start empties this, so a check after several runs covers them together.
    std::vector<std::string> errors;

    // A count of 1 is stored as a one beside a zero byte, so a month and a day read from inside
    // the blocks cannot both be non-zero, and no block passes for a header.
    static int ignore(int, int) { return 1; }
};

TEST_F(NextDayRecordTest, ReadsTheHeaderOfAFullFifteenMinuteDay) {
    const std::string image =
        MemoryImage(4096)
            .put(101, std::string("\x0C\x05\x08\x00\x00\x17\x3B\x5F\x0F\x00", 10) + Blocks(96, ignore))
            .bytes;
    start(image, 101);
    const DayRecordFound f = next();
    const DayRecordHeader& h = f.header;
    EXPECT_EQ(f.firstBlock, 111);
    EXPECT_EQ(h.Year, 12);
    EXPECT_EQ(h.Month, 5);
    EXPECT_EQ(h.Day, 8);
    EXPECT_EQ(h.EndHour, 23);
    EXPECT_EQ(h.EndMinute, 59);
    // From 00:00 to 23:59 are 1439 minutes, which hold 95 whole intervals of 15. The header stores
    // that 95 (0x5F); the 14 minutes left over make the 96th block.
    EXPECT_EQ(HeaderCount(h), 95);
    EXPECT_EQ(IntervalCount(h), 96);
    // The next search starts behind the 95 blocks of CountLow: four bytes before the end of the header count.
    EXPECT_EQ(scan.ScanStart, 101 + 16 * 95 + 6);
    // ScanPos stays on the header just found, while ScanStart is already at 1627, still inside the
    // record, whose 96 blocks run up to 1646.
    EXPECT_EQ(scan.ScanPos, 101);
}

TEST_F(NextDayRecordTest, FlagsOfSixteenOrMoreAddTwoHundredFiftySixIntervals) {
    Header fiveMinutes = FullDay(12, 5, 8);
    // 1439 minutes hold 287 intervals of five, more than one byte can store: 0x1F is 31, and the
    // flags add the other 256.
    fiveMinutes.countLow = 0x1F;
    fiveMinutes.interval = 5;
    fiveMinutes.flags = 0x10;
    Header sixteenOnly = FullDay(12, 5, 9);
    sixteenOnly.flags = 0x10;  // 95 + 256 disagrees with the times
    const std::string image =
        MemoryImage(16384).put(101, HeaderBytes(sixteenOnly)).put(201, DayRecord(fiveMinutes, ignore)).bytes;
    start(image, 101);
    const DayRecordFound f = next();
    EXPECT_EQ(f.firstBlock, 211);
    EXPECT_EQ(HeaderCount(f.header), 287);
    EXPECT_EQ(IntervalCount(f.header), 288);
}

// Each header fails one test; the scan steps on by a byte and finds the valid record behind it.
TEST_F(NextDayRecordTest, RejectsEveryHeaderThatBreaksARule) {
    struct Case {
        const char* what;
        void (*spoil)(Header&);
    };
    // In the year, month and day cases the times and the count still agree on 95, so the header
    // can fail on nothing but its date.
    const Case cases[] = {
        {"year 100", [](Header& h) { h.year = 100; }},
        {"month 0", [](Header& h) { h.month = 0; }},
        {"month 13", [](Header& h) { h.month = 13; }},
        {"day 0", [](Header& h) { h.day = 0; }},
        {"day 32", [](Header& h) { h.day = 32; }},
        {"start hour 24", [](Header& h) { h.startHour = 24; }},
        {"start minute 60", [](Header& h) { h.startMinute = 60; }},
        {"end hour 24", [](Header& h) { h.endHour = 24; }},
        {"end minute 60", [](Header& h) { h.endMinute = 60; }},
        {"count 0", [](Header& h) { h.countLow = 0; }},
        {"interval 0", [](Header& h) { h.interval = 0; }},
        {"count disagrees with the times", [](Header& h) { h.countLow = 94; }},
        {"end before start",
         [](Header& h) {
             h.startHour = 23;
             h.endHour = 1;
             h.endMinute = 0;
             h.countLow = 4;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Header bad = FullDay(12, 5, 8);
        c.spoil(bad);
        const std::string image =
            MemoryImage(4096).put(101, HeaderBytes(bad)).put(301, DayRecord(FullDay(12, 5, 9), ignore)).bytes;
        // A bad header that was accepted would put 111 at the front of the list. Comparing the
        // whole list also shows that the run ends after the valid record.
        EXPECT_EQ(findAll(image, 101), std::vector<int>{311});
    }
}

TEST_F(NextDayRecordTest, ScansFromThePointerRoundTheCircularMemory) {
    // A full day takes 10 + 16 * 96 = 1546 bytes, so the records stay clear of each other: the
    // first ends at 1646, the next begins at 2001.
    const int a = 101, b = 2001, c = 4001, d = 6001;
    const std::string image = MemoryImage(8192)
                                  .put(a, DayRecord(FullDay(12, 5, 1), ignore))
                                  .put(b, DayRecord(FullDay(12, 5, 2), ignore))
                                  .put(c, DayRecord(FullDay(12, 5, 3), ignore))
                                  .put(d, DayRecord(FullDay(12, 5, 4), ignore))
                                  .bytes;
    EXPECT_EQ(findAll(image, b), (std::vector<int>{b + 10, c + 10, d + 10, a + 10}));
    EXPECT_TRUE(scan.ScanBeforePointer);
    EXPECT_EQ(scan.ScanStart, b);  // ready for the next run of searches
    // The next run goes round once more and finds the same days in the same order.
    scan.ScanBeforePointer = false;
    // The search that found nothing has already put ScanStart back on the pointer, so clearing the
    // flag is enough to begin again. findAll would not show this, because it builds a new scan
    // state.
    std::vector<int> again;
    for (int p; (p = next().firstBlock) != 0;) again.push_back(p);
    EXPECT_EQ(again, (std::vector<int>{b + 10, c + 10, d + 10, a + 10}));
}

TEST_F(NextDayRecordTest, ARecordCloseToTheEndRestartsTheSearchAtSixty) {
    Header endsAt2345 = FullDay(12, 5, 2);
    // Without a part interval the record has 95 blocks and 1530 bytes, and 2561 + 1530 - 1 = 4090.
    endsAt2345.endMinute = 45;  // L = N = 95
    const std::string image = MemoryImage(4096)
                                  .put(101, DayRecord(FullDay(12, 5, 1), ignore))
                                  .put(2561, DayRecord(endsAt2345, ignore))  // its last byte is 4090
                                  .bytes;
    start(image, 2561);
    EXPECT_EQ(next().firstBlock, 2571);
    // The usual step would lead to 2561 + 16 * 95 + 6 = 4087. That close to the end of 4096 bytes
    // the scan turns back to 60 instead.
    EXPECT_EQ(scan.ScanStart, 60);
    const DayRecordFound f = next();
    EXPECT_EQ(f.firstBlock, 111);
    EXPECT_EQ(f.header.Day, 1);
    // After the turn the scan goes no further than the pointer, so the record at 2561 is not found
    // a second time.
    EXPECT_EQ(next().firstBlock, 0);
}

TEST_F(NextDayRecordTest, PointerAtPositionOneScansToTheEndAndWrapsToZero) {
    const std::string image = MemoryImage(4096).put(1001, DayRecord(FullDay(12, 5, 1), ignore)).bytes;
    EXPECT_EQ(findAll(image, 1), std::vector<int>{1011});
    // No position lies below a pointer of 1, so the run is over as soon as the end is reached,
    // without a second part from the front.
    EXPECT_EQ(scan.ScanPos, 0);
    EXPECT_EQ(scan.ScanStart, 1);
}

TEST_F(NextDayRecordTest, ARecordBelowThePointerThatReachesPastItEndsTheRun) {
    // The second record starts below the pointer and its blocks run past it.
    const std::string image = MemoryImage(8192)
                                  .put(3001, DayRecord(FullDay(12, 5, 1), ignore))
                                  .put(1001, DayRecord(FullDay(12, 5, 2), ignore))
                                  .put(5001, DayRecord(FullDay(12, 5, 3), ignore))
                                  .bytes;
    // Pointer inside the second record: the run finds 3001 (above), 5001, wraps, finds 1001, then stops.
    EXPECT_EQ(findAll(image, 2000), (std::vector<int>{3011, 5011, 1011}));
    // Behind the record at 1001 the scan would go on at 1001 + 1526 = 2527, already past the
    // pointer, so the run ends and the start returns to 2000.
    EXPECT_EQ(scan.ScanStart, 2000);
}

TEST_F(NextDayRecordTest, ARecordNearTheEndWithThePointerBelowSixtyEndsTheRun) {
    Header endsAt2345 = FullDay(12, 5, 2);
    endsAt2345.endMinute = 45;
    const std::string image =
        MemoryImage(4096).put(101, DayRecord(FullDay(12, 5, 1), ignore)).put(2561, DayRecord(endsAt2345, ignore)).bytes;
    // The turn back to 60 lands above the pointer at 30, where this run has already been. It has
    // to end there, or 111 would be found again.
    EXPECT_EQ(findAll(image, 30), (std::vector<int>{111, 2571}));
    EXPECT_EQ(scan.ScanStart, 30);
}

// Random images of records that do not overlap, in filler that never passes a header test: every run
// from any pointer finds every record once, in circular order from the pointer.
TEST_F(NextDayRecordTest, EveryRunFindsEachRecordOnceInCircularOrder) {
    // The seed is fixed, so a round that fails comes up again with the same values on the next run
    // of the test.
    std::mt19937 random(20240508);
    auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int round = 0; round < 200; ++round) {
        const int size = between(1, 8) * 512;
        MemoryImage image(static_cast<std::size_t>(size));
        for (char& b : image.bytes) b = static_cast<char>(between(100, 255));
        std::vector<int> starts;
        // No record starts below 64, because a scan that turns back to 60 near the end would pass
        // over a header in front of that position.
        int position = between(64, 400);
        while (true) {
            Header h = FullDay(between(0, 99), between(1, 12), between(1, 28));
            h.interval = std::array{5, 10, 15, 30, 60}[between(0, 4)];
            h.startHour = between(0, 12);
            h.endHour = between(h.startHour + 1, 23);
            h.endMinute = between(0, 59);
            const int span = h.endHour * 60 + h.endMinute - h.startHour * 60;
            h.countLow = span / h.interval % 256;
            h.flags = span / h.interval >= 256 ? 16 : 0;
            // A span of exactly 256 intervals has a low byte of 0, which the header test rejects:
            // 00:00 to 21:20 at five minutes is 1280 / 5 = 256. Such a header is drawn again.
            if (h.countLow == 0) continue;
            // Both bytes of each count are at least 100, too large for a year or a month, so the
            // blocks cannot look like a header.
            const std::string record =
                DayRecord(h, [&](int, int) { return between(100, 255) * 256 + between(100, 255); });
            // Positions count from 1, so a record may end exactly on the last byte: 1546 bytes fit
            // into 4096 from position 2551 at the latest.
            if (position + static_cast<int>(record.size()) > size + 1) break;
            image.put(position, record);
            starts.push_back(position);
            position += static_cast<int>(record.size()) + between(0, 300);
        }
        const int pointer = between(1, size);
        SCOPED_TRACE(testing::Message() << "size " << size << " pointer " << pointer << " records " << starts.size());
        std::vector<int> expected;
        // A record that the pointer cuts through starts below it and therefore belongs to the
        // second group, at the end of the round.
        for (int s : starts)
            if (s >= pointer) expected.push_back(s + 10);
        for (int s : starts)
            if (s < pointer) expected.push_back(s + 10);
        // One search more than the records is needed to see the end; the second extra one lets a
        // record found twice appear in the list.
        EXPECT_EQ(findAll(image.bytes, pointer, static_cast<int>(starts.size()) + 2), expected);
        EXPECT_EQ(scan.ScanStart, pointer);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(NextDayRecordTest, GarbageBetweenRecordsIsSteppedOver) {
    MemoryImage image(8192, '\x5A');  // 90: never a valid year or month
    image.put(201, DayRecord(FullDay(12, 5, 1), ignore));
    // Its six bytes pass as far as the end hour 23, but the filler byte 90 behind them is no valid
    // end minute.
    image.put(1801, std::string("\x0C\x05\x08\x00\x00\x17", 6));  // a torn header
    image.put(2001, DayRecord(FullDay(12, 5, 2), ignore));
    image.put(5001, DayRecord(FullDay(12, 5, 3), ignore));
    EXPECT_EQ(findAll(image.bytes, 201), (std::vector<int>{211, 2011, 5011}));
}

TEST_F(NextDayRecordTest, APointerTheCursorCanNeverReachEndsAfterOneRound) {
    const std::string image = MemoryImage(4096).put(1001, DayRecord(FullDay(12, 5, 1), ignore)).bytes;
    // Positions 4094..4096 are zeros: the header test there fails on the month before reading past the end.
    EXPECT_EQ(findAll(image, 4094), std::vector<int>{1011});
    // The cursor turns back before it meets 4094 again, so the end of the run cannot depend on
    // reaching the pointer exactly.
    EXPECT_EQ(scan.ScanStart, 4094);
    EXPECT_TRUE(errors.empty());
    // No valid record at all.
    EXPECT_TRUE(findAll(std::string(4096, '\0'), 4094).empty());
}

TEST_F(NextDayRecordTest, APointerOutsideTheImageIsAnErrorAndFindsNothing) {
    const std::string image = MemoryImage(4096).put(1001, DayRecord(FullDay(12, 5, 1), ignore)).bytes;
    EXPECT_TRUE(findAll(image, 5000).empty());
    ASSERT_EQ(errors.size(), 1u);
    // Only the beginning of the text is fixed; the space after 5000 makes sure that the number is
    // complete.
    EXPECT_EQ(errors[0].rfind("NextDayRecord: header byte at position 5000 ", 0), 0u) << errors[0];
}

TEST_F(NextDayRecordTest, AHeaderTestThatReachesPastTheEndIsAnError) {
    // The pointer stands on a header whose first bytes pass; byte 9 would lie past the end.
    const std::string image = MemoryImage(1000).put(995, HeaderBytes(FullDay(12, 5, 1)).substr(0, 6)).bytes;
    // The bytes 12, 5, 1, 0, 0, 23 at 995 to 1000 are all valid, so unlike zeros, which fail on
    // the month, they do not end the header test before the image does.
    EXPECT_TRUE(findAll(image, 995).empty());
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(NextDayRecordTest, FindsNothingWithoutPointerOrImage) {
    const std::string image = MemoryImage(4096).put(101, DayRecord(FullDay(12, 5, 1), ignore)).bytes;
    EXPECT_TRUE(findAll(image, 0).empty());
    start(image, 101);
    // Here the pointer is still valid and only the start of the scan is missing.
    scan.ScanStart = 0;
    EXPECT_EQ(next().firstBlock, 0);
    // The sizes lie on both sides of the ten header bytes, and the empty image is among them.
    // Errors are not checked here, only that nothing is found.
    for (const std::size_t size : {0, 1, 5, 9, 10, 11}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(findAll(std::string(size, '\0'), 1).empty());
    }
}

}  // namespace
}  // namespace tellaris::test
