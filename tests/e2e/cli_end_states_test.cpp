#include <csignal>
#include <nlohmann/json.hpp>

#include "fleet_fixture.h"

namespace tellaris::test {
namespace {

// The start of a location's outcome line, as tellaris-cli writes it: the Name column's text.
std::string NameOf(const SimProcess& sim, int logger) {
    return "Simulated logger " + std::to_string(logger) + " 127.0.0.1:" + std::to_string(sim.port(logger)) + " [" +
           std::to_string(100 + logger) + "]";
}

// A refusing, a wrong-date and a silent logger beside a sound one, over one or two rounds.
class CliEndStates : public FleetRun, public ::testing::WithParamInterface<int> {};

TEST_P(CliEndStates, EveryFailedLocationSaysWhyInEveryRoundAndAgainAfterTheSummary) {
    const int rounds = GetParam();
    startFleet(4, R"({"loggers": [{"refuse": true}, {"wrong_date": "2020-01-01"}, {"silent": ["ReadClock"]}, {}]})");
    setting("REDIAL", std::to_string(rounds));
    bookValue(0, "TIMESYNC", "1");
    const ProgramResult r = runCli();
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    const auto table = FinalTable(r.out);
    ASSERT_EQ(table.size(), 4u) << r.out;
    const std::string lines = "\n" + r.out;  // every line after a line end
    // The column texts stay as they were: "-" after round 1 and after round 2 of two.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(table[static_cast<std::size_t>(k)]["Total OK"], "-") << r.out;
    EXPECT_EQ(table[1]["Set D/T"], "OK");
    EXPECT_EQ(table[3]["Total OK"], "OK");

    const std::string reasons[] = {"Connection with corvexlogger failed (IP)!",
                                   "Date/time still wrong after set date/time!", "Receiving date/time failed!"};
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const std::string reason = "; reason: " + reasons[k - 1] + "\n";
        // One outcome line per round, each with its reason.
        EXPECT_EQ(Count(lines, "\n" + NameOf(*sim, k) + ": - ("), rounds) << r.out;
        EXPECT_EQ(Count(r.out, reason), rounds) << r.out;
    }
    EXPECT_NE(
        lines.find("\n" + NameOf(*sim, 2) + ": - (Connect -, Loc.Code 102, Date/Time 01-01-2020  12:00, Set D/T OK)" +
                   "; reason: Date/time still wrong after set date/time!\n"),
        std::string::npos)
        << r.out;
    EXPECT_EQ(Count(r.out, NameOf(*sim, 4) + ": OK"), 1);
    EXPECT_EQ(Count(r.out, "; reason: "), 3 * rounds);
    // A rerun counts once, by its last outcome; the failed ones follow the summary.
    std::string end = "\n4 locations called: 1 OK, 3 failed\n";
    for (int k = 1; k <= 3; ++k) end += NameOf(*sim, k) + ": failed: " + reasons[k - 1] + "\n";
    ASSERT_GE(r.out.size(), end.size());
    EXPECT_EQ(r.out.substr(r.out.size() - end.size()), end) << r.out;

    // The log keeps its failure lines to round 2.
    const std::string text = log();
    EXPECT_EQ(Count(text, " - 103 Receiving date/time failed! (2)"), rounds == 2 ? 1 : 0) << text;
    EXPECT_EQ(Count(text, " - 101 Connection with corvexlogger failed (IP)! (2)"), rounds == 2 ? 1 : 0) << text;
    EXPECT_EQ(Count(text, "failed! (1)"), 0);
    EXPECT_EQ(Count(text, "Date/time still wrong"), 0) << "no failure line of the system's own for it";
}

INSTANTIATE_TEST_SUITE_P(Redial, CliEndStates, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& tested) {
                             return "Redial" + std::to_string(tested.param);
                         });

TEST_F(FleetRun, AStoppedRunNamesTheLocationsItLeftUnfinished) {
    // Slow replies and one connection: the first session is still going when the run is stopped, the
    // second location still waiting for the slot.
    startFleet(2, R"({"loggers": [{"delay_ms": 1500}, {}]})");
    setting("RXTIMEOUT", "10");
    setting("MAXCONNECTIONS", "1");
    bool interrupted = false;
    const std::string metrics = home.folder() + "tellaris.prom";
    const ProgramResult r = runCli({"--json", "--metrics", metrics}, [&](pid_t pid) {
        if (interrupted || !ConnectedTo(sim->port(1))) return;
        interrupted = true;
        kill(pid, SIGINT);
    });
    ASSERT_TRUE(interrupted);
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    const auto table = FinalTable(r.out);
    ASSERT_EQ(table.size(), 2u) << r.out;
    EXPECT_EQ(table[0]["Total OK"], "");
    // The second location was never called: the summary counts both to call.
    const std::string end = "\n2 locations to call: 0 OK, 0 failed, 1 stopped, 1 not called\n" + NameOf(*sim, 1) +
                            ": stopped: the run ended during its session\n" + NameOf(*sim, 2) +
                            ": not called: the run ended first\n";
    const std::string json = LastLine(r.out) + "\n";
    ASSERT_GE(r.out.size(), end.size() + json.size());
    EXPECT_EQ(r.out.substr(r.out.size() - json.size() - end.size(), end.size()), end) << r.out;

    // The machine-readable figures add up to the locations to call: the one never called among the stopped.
    const nlohmann::json run = nlohmann::json::parse(json)["run"];
    EXPECT_EQ(run["called"], 2) << json;
    EXPECT_EQ(run["ok"], 0) << json;
    EXPECT_EQ(run["failed"], 0) << json;
    EXPECT_EQ(run["stopped"], 2) << json;
    const std::string prom = home.read("tellaris.prom");
    for (const char* figure : {"called 2\n", "ok 0\n", "failed 0\n", "stopped 2\n"})
        EXPECT_TRUE(Contains(prom, std::string("\ntellaris_run_locations_") + figure)) << figure << prom;
}

}  // namespace
}  // namespace tellaris::test
