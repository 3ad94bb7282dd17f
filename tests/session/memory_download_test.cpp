#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "core/calendar_day.h"
#include "core/list_cell.h"
#include "datafiles/count_file_names.h"
#include "datafiles/df_file_text.h"
#include "session_fixture.h"

namespace tellaris::test {
namespace {

using MemoryDownloadTest = SessionTest;

TEST_F(MemoryDownloadTest, EveryPastDayGivesADfAndAnMaFile) {
    FakeLogger& lg = addLocation("North");
    location(1).MAFILE = "1";
    StoreDays(lg, {DayRecord(26, 12, 15, 0, 0, 23, 59, 60), DayRecord(26, 12, 16, 0, 0, 23, 59, 60),
                   DayRecord(26, 12, 17, 0, 0, 23, 59, 60), DayRecord(26, 12, 18, 0, 0, 10, 0, 60)});
    run();

    EXPECT_EQ(column(1, Column::DF), "3");
    EXPECT_EQ(column(1, Column::MA), "3");
    EXPECT_EQ(column(1, Column::TotalOK), "OK");
    const std::string backup = ctx.settings.BACKUPDATAPATH + "101/";
    for (const char* name :
         {"DF261215.101", "DF261216.101", "DF261217.101", "MA261215.101", "MA261216.101", "MA261217.101"})
        EXPECT_TRUE(std::filesystem::exists(backup + name)) << name;
    EXPECT_FALSE(std::filesystem::exists(backup + "DF261218.101"));  // today's record waits for TODAY "1"
    EXPECT_TRUE(std::filesystem::exists(ctx.settings.DATAPATH + "MA261216.101"));
}

TEST_F(MemoryDownloadTest, WithoutMaFilesTheDfFilesDecide) {
    FakeLogger& lg = addLocation("North");
    StoreDays(lg, {DayRecord(26, 12, 17, 0, 0, 23, 59, 60), DayRecord(26, 12, 18, 0, 0, 10, 0, 60)});
    addLocation("Empty");  // no day in its memory
    run();
    EXPECT_EQ(column(1, Column::DF), "1");
    EXPECT_EQ(column(1, Column::MA), "nvt");
    EXPECT_EQ(column(1, Column::TotalOK), "OK");
    EXPECT_EQ(column(2, Column::DF), "");
    EXPECT_EQ(column(2, Column::MA), "nvt");
    EXPECT_EQ(column(2, Column::TotalOK), "-");
}

TEST_F(MemoryDownloadTest, AtMostFiftyDayFilesPerSession) {
    FakeLogger& lg = addLocation("Long");
    location(1).MAFILE = "1";
    std::vector<std::string> days;
    for (int d = 0; d < 60; ++d) days.push_back(DayRecord(26, 1 + d / 28, 1 + d % 28, 0, 0, 1, 0, 60));
    days.push_back(DayRecord(26, 12, 18, 0, 0, 1, 0, 60));
    StoreDays(lg, days);
    run();
    EXPECT_EQ(column(1, Column::DF), "50");
    EXPECT_EQ(column(1, Column::MA), "50");
    EXPECT_EQ(column(1, Column::TotalOK), "OK");
}

// The day daysBefore the fake PC's date 18-12-2026, as a full day record and as a file name's date.
std::chrono::year_month_day DayBefore(int daysBefore) {
    using namespace std::chrono;
    return year_month_day(sys_days(2026y / December / 18) - days(daysBefore));
}

std::string FileDay(int daysBefore) { return FileDateOf(DayBefore(daysBefore)); }

// A memory of days records at one interval, oldest first: full past days, then today up to 10:00.
std::vector<std::string> DaysUpToToday(int days, int interval) {
    std::vector<std::string> records;
    for (int before = days - 1; before >= 0; --before) {
        const auto d = DayBefore(before);
        const int y = YearOf(d) % 100, m = MonthOf(d), day = DayOf(d);
        records.push_back(before == 0 ? DayRecord(y, m, day, 0, 0, 10, 0, interval)
                                      : DayRecord(y, m, day, 0, 0, 23, 59, interval, before));
    }
    return records;
}

struct LongMemoryCase {
    const char* name;
    int days;  // today and the days before it
    int interval;
    const char* today;  // TODAY
    bool wrap;
    int newest;  // the files are of the days 0 (today with TODAY "1") or 1 up to this many days before today
};

// A memory that holds more days than one session writes gives the files of the newest days, today's first
// where TODAY is "1"; the MA files are of the same days. At most fifty days: every day, as ever.
TEST(MemoryDownload, ALongMemoryGivesTheFilesOfItsNewestDays) {
    const LongMemoryCase cases[] = {
        {"100 days of hours", 100, 60, "0", false, 50},
        {"100 days of hours with today", 100, 60, "1", false, 49},
        {"80 days of half hours", 80, 30, "0", false, 50},
        {"80 days of half hours with today", 80, 30, "1", false, 49},
        {"a record that wraps", 100, 60, "0", true, 50},
        {"a record that wraps, with today", 100, 60, "1", true, 49},
        {"half hours that wrap", 80, 30, "1", true, 49},
        {"50 past days and today", 51, 60, "0", false, 50},
        {"one more than fits with today", 51, 60, "1", false, 49},
        {"50 with today", 50, 60, "1", false, 49},
        {"30 days", 30, 60, "0", false, 29},
        {"30 days with today", 30, 30, "1", false, 29},
    };
    for (const LongMemoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        SessionHarness h;
        FakeLogger& lg = h.addLocation("Long");
        h.location(1).MAFILE = "1";
        h.location(1).TODAY = c.today;
        if (c.wrap)
            StoreDaysWrapped(lg, DaysUpToToday(c.days, c.interval), 65024);
        else
            StoreDays(lg, DaysUpToToday(c.days, c.interval));
        h.run();

        const bool withToday = std::string(c.today) == "1";
        const int files = c.newest + (withToday ? 1 : 0);
        EXPECT_EQ(h.column(1, Column::DF), std::to_string(files));
        EXPECT_EQ(h.column(1, Column::MA), std::to_string(files));
        EXPECT_EQ(h.column(1, Column::TotalOK), "OK");
        std::set<std::string> expected;
        for (int before = withToday ? 0 : 1; before <= c.newest; ++before)
            for (const char* kind : {"DF", "MA"}) expected.insert(kind + FileDay(before) + ".101");
        std::set<std::string> found;
        for (const auto& e : std::filesystem::directory_iterator(h.ctx.settings.BACKUPDATAPATH + "101"))
            found.insert(e.path().filename().string());
        EXPECT_EQ(found, expected);
    }
}

// With OVERWRITE "0" the days on disk as whole days are kept as they are and the limit goes to the newest
// days not yet on disk, a part day among them: a long memory is caught up over the nights, and the
// record of the last calls says how many days the logger still holds that are not on file.
TEST_F(MemoryDownloadTest, ALongMemoryIsCaughtUpWithoutOverwrite) {
    FakeLogger& lg = addLocation("Long");
    location(1).OVERWRITE = "0";
    StoreDays(lg, DaysUpToToday(100, 60));
    const std::string backup = ctx.settings.BACKUPDATAPATH + "101/";
    const auto onDisk = [&](int before, int intervals) {
        const std::string name = "DF" + FileDay(before) + ".101";
        std::string text = DfHeadText(location(1), name, TypeDigits(location(1)));
        for (int i = 0; i < intervals; ++i) text += "\"01:00\",1,1\r\n";
        std::ofstream(backup + name, std::ios::binary) << text;
        return text;
    };
    std::map<int, std::string> kept;
    for (int before : {1, 30, 60}) kept[before] = onDisk(before, 24);
    const std::string part = onDisk(2, 1);
    run();
    EXPECT_EQ(column(1, Column::DF), "50");
    EXPECT_EQ(column(1, Column::TotalOK), "OK");
    for (const auto& [before, text] : kept) EXPECT_EQ(t.home.read("backup/101/DF" + FileDay(before) + ".101"), text);
    EXPECT_NE(t.home.read("backup/101/DF" + FileDay(2) + ".101"), part);
    EXPECT_TRUE(std::filesystem::exists(backup + "DF" + FileDay(52) + ".101"));
    EXPECT_FALSE(std::filesystem::exists(backup + "DF" + FileDay(53) + ".101"));
    // 99 past days: 3 on file whole, 50 written, 46 left in the logger.
    EXPECT_NE(t.home.read("LastCalls/calls.101").find("\nnotonfile 46\n"), std::string::npos)
        << t.home.read("LastCalls/calls.101");
}

TEST_F(MemoryDownloadTest, WatchedChannelWithoutCountsOnAWatchedDayIsReported) {
    FakeLogger& lg = addLocation("North");
    location(1).CHECKDAYS = "1000000";  // Mondays
    location(1).COLUMN1 = 1;
    location(1).COLUMN3 = 1;
    // Monday 14 and Tuesday 15 December 2026, nothing counted.
    StoreDays(lg, {DayRecord(26, 12, 14, 0, 0, 23, 59, 60, 0), DayRecord(26, 12, 15, 0, 0, 23, 59, 60, 0),
                   DayRecord(26, 12, 18, 0, 0, 10, 0, 60)});
    run();
    EXPECT_EQ(column(1, Column::DF), "2");
    const std::string& report = analysis(1).AnalyseText;
    EXPECT_NE(report.find(" Date: 14-12-26: Column 1,3 with 0 counts.\r\n"), std::string::npos) << report;
    EXPECT_EQ(report.find("Date: 15-12-26"), std::string::npos);
    EXPECT_EQ(analysis(1).AnalyseCount, 3);
}

TEST_F(MemoryDownloadTest, ZeroCountWeekdayFollowsTheCenturyOfTheMaFiles) {
    FakeLogger& lg = addLocation("North");
    location(1).CHECKDAYS = "1000000";  // Mondays
    location(1).COLUMN1 = 1;
    // 01-01-35 is a Monday in 2035, the year its MA file names, and a Tuesday in 1935.
    StoreDays(lg, {DayRecord(35, 1, 1, 0, 0, 23, 59, 60, 0), DayRecord(26, 12, 18, 0, 0, 10, 0, 60)});
    run();
    EXPECT_EQ(column(1, Column::DF), "1");
    EXPECT_NE(analysis(1).AnalyseText.find(" Date: 01-01-35: Column 1 with 0 counts.\r\n"), std::string::npos)
        << analysis(1).AnalyseText;
}

}  // namespace
}  // namespace tellaris::test
