#include <gtest/gtest.h>

#include <filesystem>

#include "core/list_cell.h"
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
    // The MA files go on from where the day search stopped.
    EXPECT_EQ(column(1, Column::MA), "10");
    EXPECT_EQ(column(1, Column::TotalOK), "OK");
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
