#include <chrono>
#include <vector>

#include "datafiles/count_fixtures.h"
#include "datafiles/day_record.h"
#include "datafiles/newest_days.h"

namespace tellaris::test {
namespace {

using namespace std::chrono;

// Memories written round and round: today's record, at the pointer, is followed in memory by the oldest.
class NewestDaysTest : public ::testing::Test {
protected:
    // days records of consecutive dates ending with newest, one hour apart; the newest stands at the pointer.
    void write(int days, sys_days newest) {
        std::vector<std::string> records;
        for (int before = days - 1; before >= 0; --before) {
            const year_month_day d(newest - std::chrono::days(before));
            Header h = FullDay(static_cast<int>(d.year()) % 100, static_cast<int>(static_cast<unsigned>(d.month())),
                               static_cast<int>(static_cast<unsigned>(d.day())));
            h.interval = 60;
            h.countLow = 23;
            records.push_back(DayRecord(h, [](int, int) { return 1; }));
        }
        // The newest 20 from position 101, then the older ones behind them.
        const std::size_t front = std::min<std::size_t>(20, records.size());
        std::string bytes;
        for (std::size_t i = records.size() - front; i < records.size(); ++i) bytes += records[i];
        pointer = 101 + static_cast<int>(bytes.size() - records.back().size());
        for (std::size_t i = 0; i < records.size() - front; ++i) bytes += records[i];
        image = MemoryImage(bytes.size() + 300).put(101, bytes).bytes;
    }

    // How many days before pcDate each planned search finds, in the order of the plan.
    std::vector<int> plannedDays(const std::string& today, sys_days pcDate) {
        loc.TODAY = today;
        const year_month_day d(pcDate);
        const LocalDateTime pc{static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
                               static_cast<int>(static_cast<unsigned>(d.day()))};
        const ScanState runStart{pointer, pointer, false, 0};
        std::vector<int> found;
        for (ScanState scan : NewestDayStarts(BytesOf(image), runStart, loc, pc)) {
            const DayRecordHeader h = NextDayRecord(BytesOf(image), scan).header;
            const sys_days day = year(2000 + h.Year) / h.Month / h.Day;
            found.push_back((pcDate - day).count());
        }
        return found;
    }

    static std::vector<int> daysBefore(int from, int to) {
        std::vector<int> days;
        for (int d = from; d >= to; --d) days.push_back(d);
        return days;
    }

    std::string image;
    int pointer = 0;
    Location loc;
    const sys_days pcDay = 2026y / December / 18;
};

TEST_F(NewestDaysTest, AMemoryOfMoreDaysThanTheLimitGivesTheNewestInTheRunsOrder) {
    write(100, pcDay);
    EXPECT_EQ(plannedDays("0", pcDay), daysBefore(50, 1));
    std::vector<int> withToday{0};
    for (int d : daysBefore(49, 1)) withToday.push_back(d);
    EXPECT_EQ(plannedDays("1", pcDay), withToday);
}

TEST_F(NewestDaysTest, OneDayMoreThanTheLimitDropsTheOldest) {
    write(51, pcDay);
    EXPECT_TRUE(plannedDays("0", pcDay).empty());  // today's is skipped: fifty fit
    std::vector<int> withToday{0};
    for (int d : daysBefore(49, 1)) withToday.push_back(d);
    EXPECT_EQ(plannedDays("1", pcDay), withToday);
}

TEST_F(NewestDaysTest, AtMostTheLimitLeavesTheRunAsItIs) {
    for (int days : {1, 30, 50}) {
        SCOPED_TRACE(days);
        write(days, pcDay);
        EXPECT_TRUE(plannedDays("0", pcDay).empty());
        EXPECT_TRUE(plannedDays("1", pcDay).empty());
    }
}

// Just after midnight the logger may not have begun the PC's day yet: its current day, at the pointer, is
// yesterday's and the newest, not the oldest.
TEST_F(NewestDaysTest, TheRecordAtThePointerIsTheNewestWhateverItsDate) {
    write(60, pcDay - days(1));
    std::vector<int> expected{1};
    for (int d : daysBefore(50, 2)) expected.push_back(d);
    EXPECT_EQ(plannedDays("0", pcDay), expected);
}

}  // namespace
}  // namespace tellaris::test
