#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "fleet_fixture.h"

namespace tellaris::test {
namespace {

int LineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// Nights of the real tellaris-cli at a chosen moment (Debian's faketime), against a fleet whose clock
// and memory are those of that night.
class NightsRun : public FleetRun {
protected:
    // The fleet's today plus days, in tellaris-sim's and faketime's words.
    static std::string Date(int days) {
        return IsoDay(std::chrono::year_month_day(std::chrono::sys_days(FleetToday()) + std::chrono::days(days)));
    }

    // The fleet as it is at 00:30 of the fleet's today plus days: the loggers' memories end there.
    void fleetAt(int days, std::vector<std::string> extra = {}) {
        sim.reset();
        fullToday = false;
        extra.insert(extra.end(), {"--date", Date(days), "--time", "00:30"});
        startFleet(1, "", extra);
        for (const auto& [key, value] : book) bookValue(0, key, value);
    }

    // libfaketime preloaded: its wrapper program names a semaphore after a process id, which runs of
    // other tests at the same moment can hold.
    ProgramResult cliAt(int days, const std::string& time, const std::vector<std::string>& args) {
        std::map<std::string, std::string> night = UnderFakeTime("@" + Date(days) + " " + time);
        night["FAKETIME_DONT_FAKE_MONOTONIC"] = "1";
        night["TELLARIS_HOME"] = home.path().string();
        return RunProgram(TELLARIS_CLI, args, night, output.path().string(), 120);
    }

    std::string backup(const std::string& kind, int days) const {
        return home.read("backup/101/" + kind + FleetFileDay(-days) + ".101");
    }

    std::vector<std::pair<std::string, std::string>> book;
};

// TODAY "1" with OVERWRITE "0": the run at 00:30 saves today's first half hour. Until a later call has
// fetched the whole day, that part day is not delivered: after a failed nightly call --status calls the
// location late and names the part, and the late call calls it and replaces the part with the whole day
// in DF and MA files alike, leaving whole days be.
TEST_F(NightsRun, APartDaySavedAtHalfPastMidnightGivesWayToTheWholeDayTheNextNight) {
    book = {{"TODAY", "1"}, {"OVERWRITE", "0"}, {"MAFILE", "1"}};
    fleetAt(0);
    ProgramResult r = cliAt(0, "00:30:00", {"/A"});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::string yesterday = backup("DF", -1);
    const int head = LineCount(yesterday) - 96;
    ASSERT_EQ(LineCount(backup("DF", 0)), head + 2) << backup("DF", 0);
    ASSERT_EQ(LineCount(backup("MA", 0)), 2);

    // The next night's call has not come yet, or failed: the part day is no delivery.
    r = cliAt(1, "00:20:00", {"--status"});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    const std::string today = ListDate(FleetToday());
    const std::string dayBefore =
        ListDate(std::chrono::year_month_day(std::chrono::sys_days(FleetToday()) - std::chrono::days(1)));
    EXPECT_TRUE(Contains(r.out, ", OK, still late 2 nights: newest day " + dayBefore + ", 2 nights old")) << r.exitCode << r.out << r.err;
    EXPECT_TRUE(Contains(r.out, today + " (part day, 00:00-00:30, still in the logger)")) << r.out;
    EXPECT_TRUE(Contains(r.out, "1 of 1 location with AUTOSTART 1 is late")) << r.out;

    // The late call calls it, and the whole day replaces the part.
    fleetAt(1);
    r = cliAt(1, "04:30:00", {"--late"});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    ASSERT_EQ(FinalTable(r.out).size(), 1u) << r.out;
    const std::string whole = backup("DF", 0);
    EXPECT_EQ(LineCount(whole), head + 96);
    EXPECT_TRUE(Contains(whole, "\r\n\"23:59\",")) << whole;
    EXPECT_EQ(LineCount(backup("MA", 0)), 96);
    EXPECT_EQ(backup("DF", -1), yesterday) << "a whole day is never touched";
    EXPECT_EQ(LineCount(backup("DF", 1)), head + 2);

    r = cliAt(1, "08:00:00", {"--status"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::string nextDay =
        ListDate(std::chrono::year_month_day(std::chrono::sys_days(FleetToday()) + std::chrono::days(1)));
    EXPECT_TRUE(Contains(r.out, "newest day " + nextDay + ", today")) << r.out;
    EXPECT_FALSE(Contains(r.out, "part day")) << r.out;
}

// A memory of more days than one session writes is caught up over the nights with OVERWRITE "0": the
// first night the newest fifty, the next the fifty before them; the record and --status say how many
// days the logger still holds that are not on file, also those older than the fortnight listed.
TEST_F(NightsRun, ALongMemoryIsCaughtUpOverTheNights) {
    book = {{"OVERWRITE", "0"}, {"MAFILE", "0"}};
    fleetAt(0, {"--days", "120", "--interval", "60", "--memsize", "65024"});
    ProgramResult r = cliAt(0, "00:30:00", {"/A"});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(files("backup/101").size(), 50u);
    EXPECT_FALSE(backup("DF", -1).empty());
    EXPECT_TRUE(backup("DF", -51).empty());
    r = cliAt(0, "08:00:00", {"--status"});
    EXPECT_TRUE(Contains(r.out, "; 69 days in the logger not on file yet")) << r.exitCode << r.out << r.err;

    fleetAt(1, {"--days", "121", "--interval", "60", "--memsize", "65024"});
    r = cliAt(1, "00:30:00", {"/A"});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const auto table = FinalTable(r.out);
    ASSERT_EQ(table.size(), 1u) << r.out;
    EXPECT_EQ(table[0]["DF"], "50");
    // Yesterday and the fifty before the first night's.
    EXPECT_EQ(files("backup/101").size(), 50u + 50u);
    EXPECT_FALSE(backup("DF", 0).empty());
    EXPECT_FALSE(backup("DF", -99).empty()) << r.out << [&] {
        std::string names;
        for (const auto& n : files("backup/101")) names += n + " ";
        return names;
    }();
    EXPECT_TRUE(backup("DF", -100).empty());
    r = cliAt(1, "08:00:00", {"--status"});
    EXPECT_TRUE(Contains(r.out, "; 20 days in the logger not on file yet")) << r.exitCode << r.out << r.err;
}

}  // namespace
}  // namespace tellaris::test
