#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fleet_fixture.h"

namespace tellaris::test {
namespace {

// Runs with the default pause of each visit and without one.
class LongMemoryRun : public FleetRun, public ::testing::WithParamInterface<std::string> {};

struct LongMemory {
    int days;  // in the simulated memory, today's included
    int interval;
    bool wrap;
    int filesPerKind;  // the newest days, today's first: the file limit is fifty
};

// 64 KB memories of 30 to 100 days; at 30 minutes 100 days do not fit and the memory holds the newest 83.
// Every logger's files are of its newest days, yesterday's among them, in DF and MA files alike.
TEST_P(LongMemoryRun, EveryLoggerDeliversItsNewestDays) {
    const std::vector<LongMemory> loggers = {
        {30, 60, false, 30}, {50, 60, false, 50},  {51, 60, false, 50}, {100, 60, false, 50},
        {100, 60, true, 50}, {100, 30, false, 50}, {100, 30, true, 50},
    };
    std::string scenario = R"({"loggers": [)";
    for (std::size_t k = 0; k < loggers.size(); ++k) {
        const LongMemory& l = loggers[k];
        scenario += std::string(k ? "," : "") + R"({"days": )" + std::to_string(l.days) + R"(, "interval": )" +
                    std::to_string(l.interval) + R"(, "wrap": )" + (l.wrap ? "true" : "false") + "}";
    }
    scenario += "]}";
    startFleet(static_cast<int>(loggers.size()), scenario, {"--memsize", "65024"});
    if (!GetParam().empty()) setting("STEPPAUSE", GetParam());
    const ProgramResult r = runCli({"/A"});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;

    const auto table = FinalTable(r.out);
    ASSERT_EQ(table.size(), loggers.size()) << r.out;
    for (std::size_t k = 0; k < loggers.size(); ++k) {
        const LongMemory& l = loggers[k];
        SCOPED_TRACE(testing::Message() << l.days << " days of " << l.interval << " minutes"
                                        << (l.wrap ? ", wrapped" : ""));
        const std::string code = std::to_string(101 + k);
        EXPECT_EQ(table[k]["BufCnt"], "65024");
        EXPECT_EQ(table[k]["DF"], std::to_string(l.filesPerKind));
        EXPECT_EQ(table[k]["MA"], std::to_string(l.filesPerKind));
        EXPECT_EQ(table[k]["Total OK"], "OK");
        std::vector<std::string> expected;
        for (const char* kind : {"DF", "MA"})
            for (int before = l.filesPerKind - 1; before >= 0; --before)
                expected.push_back(kind + FleetFileDay(before) + "." + code);
        const std::vector<std::string> backup = files("backup/" + code);
        EXPECT_EQ(backup, expected);
        EXPECT_NE(std::find(backup.begin(), backup.end(), "DF" + FleetFileDay(1) + "." + code), backup.end());
    }
}

INSTANTIATE_TEST_SUITE_P(StepPause, LongMemoryRun, ::testing::Values("", "0"),
                         [](const auto& tested) { return tested.param.empty() ? "Default" : "None"; });

}  // namespace
}  // namespace tellaris::test
