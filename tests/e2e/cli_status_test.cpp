#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include "datafiles/delivery_history.h"
#include "e2e/fleet_fixture.h"
#include "fakes/fake_platform.h"
#include "fakes/more/run_program.h"

namespace tellaris {
namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

constexpr const char* Book =
    "BREVANT\n"
    "[LOCATION]\nLOCATIONCODE = 101\nNAME = North Gate\nAUTOSTART = 1\n"
    "[LOCATION]\nLOCATIONCODE = 102\nNAME = East Bridge\nAUTOSTART = 1\n";

// tellaris-cli runs on RunDay (under faketime): the backup folders are laid out around it.
constexpr year_month_day RunDay{std::chrono::year{2026}, std::chrono::June, std::chrono::day{15}};

class CliStatus : public ::testing::Test {
protected:
    void SetUp() override {
        home.write("Tellaris.ini", "[TELLARIS]\nDATAPATH = data/\nBACKUPDATAPATH = backup/\n");
        home.write("Orvelle.ini", Book);
    }

    // Runs --status over DF files of the given nights back from today for each location.
    test::ProgramResult status(const std::vector<int>& nights101, const std::vector<int>& nights102) {
        for (int n : nights101) test::WriteBackupDayFile(home, "101", year_month_day{sys_days{RunDay} - days{n}});
        for (int n : nights102) test::WriteBackupDayFile(home, "102", year_month_day{sys_days{RunDay} - days{n}});
        std::map<std::string, std::string> environment = test::OnTheDay(RunDay);
        environment["TELLARIS_HOME"] = home.path().string();
        return test::RunProgram(TELLARIS_CLI, {"--status"}, environment, output.path().string());
    }
    std::string day(int nights) const { return DayText(year_month_day{sys_days{RunDay} - days{nights}}); }

    test::TempDir home;
    test::TempDir output;
};

TEST_F(CliStatus, ShowsTheGapsOfEachLocationAndExitsOneForTheLateOne) {
    const test::ProgramResult r = status({1, 2, 5, 6, 7, 8, 9, 12, 13, 14, 20}, {3, 4, 14});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("location 1 (North Gate [101]): newest day " + day(1) +
                         ", 1 night old; 4 of the last 14 days missing: " + day(11) + " to " + day(10) + ", " + day(4) +
                         " to " + day(3) + "; no calls on record yet"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("location 2 (East Bridge [102]), late: newest day " + day(3) +
                         ", 3 nights old; 11 of the last 14 days missing: " + day(13) + " to " + day(5) + ", " +
                         day(2) + " to " + day(1) + "; no calls on record yet"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\n1 of 2 locations with AUTOSTART 1 is late, with nothing from yesterday or later:\n"
                         "  location 2 (East Bridge [102])\n"),
              std::string::npos)
        << r.out;
}

TEST_F(CliStatus, ExitsZeroWhenEveryLocationHasYesterdayOrToday) {
    // 101 is on the edge with yesterday as its newest day. For 102 today's file makes it current
    // but lies outside the 14 days, so night 3 alone counts and 13 are missing.
    const test::ProgramResult r = status({1}, {0, 3});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("location 2 (East Bridge [102]): newest day " + day(0) +
                         ", today; 13 of the last 14 days missing: "),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\nNone of 2 locations with AUTOSTART 1 is late\n"), std::string::npos) << r.out;
}

// A link that leads to itself where the backup folder should be cannot be listed, also as root (a file
// there is taken for no folder: nothing can be in it). The location says so in place of its days,
// --late-only lists it, and the status exits 1, though no location is late. (With AUTOSTART 1 a run
// leaves it out, as its files could not be saved: never called says so then.)
TEST_F(CliStatus, ABackupFolderThatCannotBeListedIsNamedAndExitsOne) {
    home.write("Orvelle.ini",
               "BREVANT\n"
               "[LOCATION]\nLOCATIONCODE = 101\nNAME = North Gate\nAUTOSTART = 1\n"
               "[LOCATION]\nLOCATIONCODE = 102\nNAME = East Bridge\nAUTOSTART = 0\n");
    std::filesystem::create_directories(home.path() / "backup");
    std::filesystem::create_symlink("102", home.path() / "backup" / "102");
    const test::ProgramResult r = status({1}, {});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_EQ(r.err, "");
    const std::string unreadable =
        "\nlocation 2 (East Bridge [102]) without AUTOSTART 1: the backup folder cannot be read: " + home.folder() +
        "backup/102/: Too many levels of symbolic links; no calls on "
        "record yet (" +
        home.folder() + "LastCalls/calls.102)\n";
    const std::string closing =
        "\n1 location with a backup folder that cannot be read:\n"
        "  location 2 (East Bridge [102])\n"
        "None of 1 location with AUTOSTART 1 is late\n";
    EXPECT_NE(r.out.find(unreadable), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(closing), std::string::npos) << r.out;

    std::map<std::string, std::string> environment = test::OnTheDay(RunDay);
    environment["TELLARIS_HOME"] = home.path().string();
    const test::ProgramResult lateOnly =
        test::RunProgram(TELLARIS_CLI, {"--status", "--late-only"}, environment, output.path().string());
    EXPECT_EQ(lateOnly.exitCode, 1);
    EXPECT_EQ(lateOnly.out,
              "Delivery history on " + day(0) + " (the last 14 days end yesterday)" + unreadable + closing.substr(1))
        << lateOnly.out;
}

TEST_F(CliStatus, StopsWithTwoWithoutASettingsMarker) {
    home.write("Tellaris.ini", "DATAPATH = data/\n");
    // These files would give 0, so the 2 comes from the settings alone.
    const test::ProgramResult r = status({1}, {1});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "Tellaris.ini not found!\n");
    EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace tellaris
