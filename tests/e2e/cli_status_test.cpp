#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "datafiles/count_file_names.h"
#include "datafiles/delivery_history.h"
#include "fakes/fake_platform.h"
#include "fakes/more/run_program.h"
#include "platform/qt/system_clock.h"

namespace tellaris {
namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

constexpr const char* Book =
    "BREVANT\n"
    "[LOCATION]\nLOCATIONCODE = 101\nNAME = North Gate\nAUTOSTART = 1\n"
    "[LOCATION]\nLOCATIONCODE = 102\nNAME = East Bridge\nAUTOSTART = 1\n";

sys_days Today() {
    const LocalDateTime now = SystemClock().now();
    return sys_days{year_month_day{std::chrono::year{now.year}, std::chrono::month{static_cast<unsigned>(now.month)},
                                   std::chrono::day{static_cast<unsigned>(now.day)}}};
}

// tellaris-cli reads the computer's date: the backup folders are laid out around it, and laid out
// again should the date change while the program runs.
class CliStatus : public ::testing::Test {
protected:
    void SetUp() override {
        home.write("Tellaris.ini", "[TELLARIS]\nDATAPATH = data/\nBACKUPDATAPATH = backup/\n");
        home.write("Orvelle.ini", Book);
    }

    // Runs --status over DF files of the given nights back from today for each location.
    test::ProgramResult status(const std::vector<int>& nights101, const std::vector<int>& nights102) {
        test::ProgramResult r;
        for (int attempt = 0; attempt < 2; ++attempt) {
            today = Today();
            std::filesystem::remove_all(home.path() / "backup");
            for (int n : nights101) dayFile("101", n);
            for (int n : nights102) dayFile("102", n);
            r = test::RunProgram(TELLARIS_CLI, {"--status"}, {{"TELLARIS_HOME", home.path().string()}},
                                 output.path().string());
            if (Today() == today) break;
        }
        return r;
    }
    void dayFile(const std::string& code, int nights) {
        const year_month_day day{today - days{nights}};
        const std::string name = CountFileName(
            "DF",
            FileDateOf(static_cast<int>(day.year()) % 100, static_cast<int>(static_cast<unsigned>(day.month())),
                       static_cast<int>(static_cast<unsigned>(day.day()))),
            code);
        home.write("backup/" + code + "/" + name, "\"101\"\r\n");
    }
    std::string day(int nights) const { return DayText(year_month_day{today - days{nights}}); }

    test::TempDir home;
    test::TempDir output;
    sys_days today;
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
    const test::ProgramResult r = status({1}, {0, 3});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("location 2 (East Bridge [102]): newest day " + day(0) +
                         ", today; 13 of the last 14 days missing: "),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\nNone of 2 locations with AUTOSTART 1 is late\n"), std::string::npos) << r.out;
}

TEST_F(CliStatus, StopsWithTwoWithoutASettingsMarker) {
    home.write("Tellaris.ini", "DATAPATH = data/\n");
    const test::ProgramResult r = status({1}, {1});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "Tellaris.ini not found!\n");
    EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace tellaris
