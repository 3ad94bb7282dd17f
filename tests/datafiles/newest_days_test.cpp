#include <chrono>
#include <filesystem>
#include <vector>

#include "core/calendar_day.h"
#include "datafiles/count_fixtures.h"
#include "datafiles/count_file_names.h"
#include "datafiles/day_record.h"
#include "datafiles/df_file_text.h"
#include "datafiles/newest_days.h"
#include "session/writer_reports.h"

namespace tellaris::test {
namespace {

using namespace std::chrono;

// Memories written round and round: today's record, at the pointer, is followed in memory by the oldest.
class NewestDaysTest : public CountFileTest {
protected:
    // days records of consecutive dates ending with newest, one hour apart; the newest stands at the pointer,
    // or, when the logger has not begun a record of its current day, the pointer stands behind it.
    void write(int days, sys_days newest, bool currentDayBegun = true) {
        std::vector<std::string> records;
        for (int before = days - 1; before >= 0; --before) {
            const year_month_day d(newest - std::chrono::days(before));
            Header h = FullDay(YearOf(d) % 100, MonthOf(d), DayOf(d));
            h.interval = 60;
            h.countLow = 23;
            records.push_back(DayRecord(h, [](int, int) { return 1; }));
        }
        // The newest 20 from position 101, then the older ones behind them.
        const std::size_t front = std::min<std::size_t>(20, records.size());
        std::string bytes;
        for (std::size_t i = records.size() - front; i < records.size(); ++i) bytes += records[i];
        pointer = 101 + static_cast<int>(bytes.size() - (currentDayBegun ? records.back().size() : 0));
        for (std::size_t i = 0; i < records.size() - front; ++i) bytes += records[i];
        image = MemoryImage(bytes.size() + 300).put(101, bytes).bytes;
    }

    // How many days before pcDate each planned search finds, in the order of the plan.
    std::vector<int> plannedDays(const std::string& today, sys_days pcDate) {
        loc().TODAY = today;
        const year_month_day d(pcDate);
        setPcDate(YearOf(d), MonthOf(d), DayOf(d));
        const ScanState runStart{pointer, pointer, false, 0};
        std::vector<int> found;
        const MemoryDayChoice choice = ChooseMemoryDays(BytesOf(image), runStart, loc(), WriterSetupOf(ctx()), "DF");
        notOnFile = choice.notOnFile;
        for (ScanState scan : choice.starts) {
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

    // A DF file in the backup folder of the day daysBefore pcDay with this many of its 24 intervals.
    void onFile(int daysBefore, int intervals) {
        const year_month_day d(pcDay - days(daysBefore));
        const std::string name = CountFileName("DF", FileDateOf(d), loc().LOCATIONCODE);
        std::string text = DfHeadText(loc(), name, TypeDigits(loc()));
        for (int i = 0; i < intervals; ++i) text += "\"01:00\",1,1\r\n";
        WriteFile(backupFolder() + name, text);
    }

    std::string image;
    int pointer = 0;
    int notOnFile = 0;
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

// Just after midnight a logger of long intervals has no record of its current day yet: the search from the
// pointer finds the oldest day first, and the newest days are chosen all the same.
TEST_F(NewestDaysTest, WithoutARecordAtThePointerTheOldestDayTakesNoPlace) {
    write(60, pcDay - days(1), false);
    EXPECT_EQ(plannedDays("0", pcDay), daysBefore(50, 1));
    EXPECT_EQ(notOnFile, 10);
}

// With OVERWRITE "0" the limit goes to the newest days not yet on file as whole days, so a long memory
// is caught up over the nights; a part day counts as not on file. With OVERWRITE "1" the newest are
// written again. notOnFile: the days left in the logger without a whole file.
TEST_F(NewestDaysTest, WithOverwriteZeroTheNewestDaysNotOnFileAreCaughtUp) {
    struct Case {
        const char* what;
        const char* overwrite;
        const char* today;
        int wholeFrom, wholeTo;  // days before pcDay on file whole (none when wholeFrom is 0)
        int partDay;             // a day before pcDay on file with 2 of its 24 intervals; 0 for none
        std::vector<int> planned;
        int notOnFile;
    };
    const auto join = [](std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Case cases[] = {
        {"the newest not on file", "0", "0", 1, 30, 0, daysBefore(80, 31), 19},
        {"today first", "0", "1", 1, 30, 0, join({0}, daysBefore(79, 31)), 20},
        {"a part day is fetched again", "0", "0", 2, 30, 1, join(daysBefore(79, 31), {1}), 20},
        {"every day on file keeps the newest", "0", "0", 1, 99, 0, daysBefore(50, 1), 0},
        {"OVERWRITE 1 writes the newest again", "1", "0", 1, 30, 0, daysBefore(50, 1), 49},
    };
    write(100, pcDay);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(backupFolder());
        std::filesystem::create_directories(backupFolder());
        for (int d = c.wholeFrom; c.wholeFrom > 0 && d <= c.wholeTo; ++d) onFile(d, 24);
        if (c.partDay) onFile(c.partDay, 2);
        loc().OVERWRITE = c.overwrite;
        EXPECT_EQ(plannedDays(c.today, pcDay), c.planned);
        EXPECT_EQ(notOnFile, c.notOnFile);
    }
}

}  // namespace
}  // namespace tellaris::test
