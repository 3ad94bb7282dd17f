/*
 * Downloads today's counts from loggers that hold a full day, one logger for each interval length,
 * and checks the size and line count of the files. Both the scenario and the expected values come
 * from the same list of pairs, so adding an interval there extends the fleet and the checks
 * together. The whole test runs twice, with and without the STEPPAUSE key being set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fleet_fixture.h"

namespace tellaris::test {
namespace {

// Runs with the default pause of each visit and without one.
class FullTodayRun : public FleetRun, public ::testing::WithParamInterface<std::string> {};

int LineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// Today's counts of a full day, 00:00 to 23:59, hold the whole intervals of the day at every interval
// length: n = 1439 / interval, rounded down, and n + 1 lines ending with "23:59".
TEST_P(FullTodayRun, AFullDayOfTodaysCountsArrivesAtEveryInterval) {
    // Each pair is the interval in minutes and n: 1439 / 5 is 287.8, so 287.
    const std::vector<std::pair<int, int>> intervals = {{5, 287}, {10, 143}, {15, 95}, {30, 47}, {60, 23}};
    std::string scenario = R"({"defaults": {"full_today": true}, "loggers": [)";
    for (std::size_t k = 0; k < intervals.size(); ++k)
        scenario += std::string(k ? "," : "") + R"({"interval": )" + std::to_string(intervals[k].first) + "}";
    scenario += "]}";
    startFleet(static_cast<int>(intervals.size()), scenario);
    // An empty parameter writes no key at all, which leaves the program on its default.
    if (!GetParam().empty()) setting("STEPPAUSE", GetParam());
    const ProgramResult r = runCli({"/A", "/TDO"});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;

    const auto table = FinalTable(r.out);
    ASSERT_EQ(table.size(), intervals.size()) << r.out;
    for (std::size_t k = 0; k < intervals.size(); ++k) {
        const auto [interval, n] = intervals[k];
        SCOPED_TRACE(interval);
        const std::string code = std::to_string(101 + k);
        // For 5 minutes this is 16 * 287 + 20 = 4612.
        EXPECT_EQ(table[k]["BufCnt"], std::to_string(16 * n + 20));
        EXPECT_EQ(table[k]["DF"], "1");
        EXPECT_EQ(table[k]["MA"], "1");
        EXPECT_EQ(table[k]["Total OK"], "OK");
        const std::vector<std::string> names = files("backup/" + code);
        ASSERT_EQ(names.size(), 2u);
        const std::string df = home.read("backup/" + code + "/" + names[0]);
        const std::string ma = home.read("backup/" + code + "/" + names[1]);
        // The DF file has 7 lines more than the MA file: 295 against 288 at 5 minutes.
        EXPECT_EQ(LineCount(df), 7 + n + 1);
        EXPECT_EQ(LineCount(ma), n + 1);
        // The line break in front makes sure that 23:59 begins a line of its own.
        EXPECT_NE(df.find("\r\n\"23:59\","), std::string::npos);
    }
}

// The parameters themselves cannot serve as test names, one of them being empty, so each is given
// a word.
INSTANTIATE_TEST_SUITE_P(StepPause, FullTodayRun, ::testing::Values("", "0"),
                         [](const auto& tested) { return tested.param.empty() ? "Default" : "None"; });

}  // namespace
}  // namespace tellaris::test
