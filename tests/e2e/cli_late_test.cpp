#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>

#include "datafiles/last_calls.h"
#include "fleet_fixture.h"

namespace tellaris::test {
namespace {

// A day a month after the fleet's today: the loggers' days are old, and the one that delivers is
// "OK but still late".
std::chrono::year_month_day RunDay() {
    return std::chrono::year_month_day{std::chrono::sys_days{FleetToday()} + std::chrono::days{30}};
}

// The late call and the record of the last calls, with the real programs run on RunDay (under faketime);
// the backup folders are laid out around it.
class LateCall : public FleetRun, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        onTheFleetsNextDay = false;
        environment = OnTheDay(RunDay());
        startFleet(2);
        if (!GetParam().empty()) setting("STEPPAUSE", GetParam());
    }
    // A DF file of location code, nights before the run's today.
    void dayFile(const std::string& code, int nights) {
        WriteBackupDayFile(home, code,
                           std::chrono::year_month_day{std::chrono::sys_days{RunDay()} - std::chrono::days{nights}});
    }
    LastCallsRead record(const std::string& code) const {
        return ReadLastCalls(RealFiles(), LastCallsPath(home.folder(), code));
    }
};

TEST_P(LateCall, CallsOnlyTheLocationsWithNothingFromYesterdayOrLater) {
    dayFile("101", 1);
    const ProgramResult r = runCli({"/A", "--late"});
    // The logger's days are the fleet's, older than yesterday: it answers "OK" and is still late.
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_TRUE(Contains(r.out, "1 location called: 0 OK, 1 OK but still late, 0 failed\n")) << r.out;
    EXPECT_TRUE(Contains(r.out,
                         "Late call: 1 of 2 locations to call is late, with nothing from yesterday or later: "
                         "location 2 ("))
        << r.out;
    const auto table = FinalTable(r.out);
    ASSERT_EQ(table.size(), 2u) << r.out;
    EXPECT_FALSE(table[0].checked);
    EXPECT_EQ(table[0]["Total OK"], "");
    EXPECT_EQ(table[1]["Total OK"], "OK");
    EXPECT_TRUE(Contains(sim->stop(), "served 1 connections,")) << "location 1 is not called";
    EXPECT_TRUE(Contains(log(), "Session closed!"));
    EXPECT_FALSE(record("101").record);
    ASSERT_TRUE(record("102").record) << record("102").problem;
    EXPECT_TRUE(record("102").record->attemptOk);
}

TEST_P(LateCall, NobodyLateCallsNobodyAndIsAGoodNight) {
    for (const char* code : {"101", "102"}) dayFile(code, 1);
    const ProgramResult r = runCli({"/A", "--late"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(Contains(r.out, "Late call: none of 2 locations to call is late, with nothing from yesterday or later"))
        << r.out;
    EXPECT_TRUE(Contains(sim->stop(), "served 0 connections,"));
    EXPECT_EQ(log(), "");
}

// The same file that spares location 101 in the first test no longer does: with /TDO the limit
// moves from yesterday to today, so a file one night old counts as late.
TEST_P(LateCall, WithTheCountsOfTodayOnlyYesterdayIsLate) {
    dayFile("101", 1);
    const ProgramResult r = runCli({"/A", "/TDO", "--late"});
    EXPECT_TRUE(Contains(r.out, "Late call: 2 of 2 locations to call are late, with nothing from today: location 1 ("))
        << r.out;
    EXPECT_TRUE(Contains(sim->stop(), "served 2 connections,"));
}

// kill -9 in the middle of a run: every record is the one before or a whole new one, never part of one,
// and a damaged record is a message of --status, then replaced by the next run.
TEST_P(LateCall, ARunKilledAnywhereLeavesWholeRecordsAndADamagedOneIsReplaced) {
    sim->stop();
    startFleet(2, R"({"loggers": [{}, {"delay_ms": 200}]})");
    if (!GetParam().empty()) setting("STEPPAUSE", GetParam());
    const std::string before = "attempt 2026-01-02 02:00:00\noutcome FAILED\nreason No connection!\n";
    home.write("LastCalls/calls.102", before);
    bool killed = false;
    const ProgramResult r = runCli({"/A"}, [&](pid_t pid) {
        if (!killed && std::filesystem::exists(LastCallsPath(home.folder(), "101"))) {
            kill(pid, SIGKILL);
            killed = true;
        }
    });
    ASSERT_TRUE(killed) << r.out;
    ASSERT_TRUE(record("101").record) << record("101").problem;
    EXPECT_TRUE(record("101").record->attemptOk);
    const LastCallsRead slow = record("102");
    ASSERT_TRUE(slow.record) << slow.problem;
    if (!slow.record->attemptOk) {
        EXPECT_EQ(home.read("LastCalls/calls.102"), before);
    }

    home.write("LastCalls/calls.101", std::string("\x7f\x45garbage\0", 10));
    const ProgramResult status = RunProgram(TELLARIS_CLI, {"--status"}, cliEnvironment(), output.path().string());
    EXPECT_TRUE(Contains(
        status.out, "; the record of the last calls " + LastCallsPath(home.folder(), "101") + " is damaged: line 1 "))
        << status.out;
    EXPECT_TRUE(Contains(status.out, "; last attempt ")) << status.out;
    // The next run needs no slow logger.
    sim->stop();
    startFleet(2);
    if (!GetParam().empty()) setting("STEPPAUSE", GetParam());
    const ProgramResult again = runCli({"/A"});
    EXPECT_TRUE(Contains(again.out, "2 locations called: 0 OK, 2 OK but still late, 0 failed\n")) << again.out;
    ASSERT_TRUE(record("101").record) << record("101").problem;
    ASSERT_TRUE(record("101").record->memory && record("101").record->memory->oldest);
}

INSTANTIATE_TEST_SUITE_P(StepPause, LateCall, ::testing::Values("", "0"),
                         [](const ::testing::TestParamInfo<std::string>& tested) {
                             // GoogleTest does not accept an empty test name, so the empty
                             // parameter becomes "Default" and "0" becomes "StepPause0".
                             return tested.param.empty() ? std::string("Default") : "StepPause" + tested.param;
                         });

}  // namespace
}  // namespace tellaris::test
