// The program's day-record search over memory images the simulator builds: every record it wrote
// is found, today's first, also when one of them runs past the end of memory.
#include <gtest/gtest.h>

#include "datafiles/day_record.h"
#include "sim_logger.h"

namespace tellaris::test {
namespace {

struct Found {
    int year, month, day, count;
    bool operator==(const Found&) const = default;
};

// The records found, in search order, from the blocks a session keeps of this memory.
std::vector<Found> SearchImage(const sim::MemoryImage& image) {
    const long blocks = (image.memSize + 511) / 512;
    const std::string memory = image.read(0, blocks * 512 - 1);
    ScanState scan;
    scan.TodayPointer = image.todayAddress;
    scan.ScanStart = image.todayAddress;

    std::vector<Found> found;
    for (DayRecordFound f; found.size() < 100 && (f = NextDayRecord(BytesOf(memory), scan)).firstBlock != 0;) {
        const DayRecordHeader& h = f.header;
        found.push_back({h.Year, h.Month, h.Day, HeaderCount(h)});
    }
    return found;
}

sim::LoggerConfig Logger(int days, int interval, int memSize, bool wrap) {
    sim::LoggerConfig c;
    c.days = days;
    c.intervalMinutes = interval;
    c.memSize = memSize;
    c.wrap = wrap;
    c.date = {2026, 3, 10};
    c.minuteOfDay = 10 * 60 + 7;
    return c;
}

TEST(MemoryDecodedTest, EveryRecordIsFoundTodayFirst) {
    struct Case {
        sim::LoggerConfig config;
        std::vector<Found> expected;
    };
    const Case cases[] = {
        {Logger(3, 15, 32768, false), {{26, 3, 10, 40}, {26, 3, 8, 95}, {26, 3, 9, 95}}},
        {Logger(3, 5, 32768, false), {{26, 3, 10, 121}, {26, 3, 8, 287}, {26, 3, 9, 287}}},
        {Logger(4, 60, 2048, true), {{26, 3, 10, 10}, {26, 3, 7, 23}, {26, 3, 8, 23}, {26, 3, 9, 23}}},
        // Memory for three days of four: the oldest is dropped.
        {Logger(4, 15, 4096, false), {{26, 3, 10, 40}, {26, 3, 8, 95}, {26, 3, 9, 95}}},
        {Logger(4, 60, 1024, true), {{26, 3, 10, 10}, {26, 3, 8, 23}, {26, 3, 9, 23}}},
    };
    for (const Case& c : cases) {
        const sim::SimLogger logger(c.config, 0.0);
        EXPECT_EQ(SearchImage(logger.image()), c.expected)
            << "interval " << c.config.intervalMinutes << " memory " << c.config.memSize;
    }
}

}  // namespace
}  // namespace tellaris::test
