#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

#include "fleet_fixture.h"

namespace tellaris::test {
namespace {

// A shell or cron pipe that closes after the first line: the run goes on to its end and writes its log.
TEST_F(FleetRun, AClosedOutputPipeNeverEndsTheRun) {
    startFleet(6);
    setting("MAXCONNECTIONS", "2");
    const std::string status = output.folder() + "status.txt";
    const ProgramResult r =
        RunProgram("/bin/sh", {"-c", "{ \"$0\" /A; echo $? > \"$1\"; } | head -1", TELLARIS_CLI, status},
                   cliEnvironment(), output.path().string(), 120);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    EXPECT_EQ(ReadFile(status), "0\n") << r.err;
    const std::string text = log();
    EXPECT_TRUE(Contains(text, "   Session closed!\r\n")) << text;
    EXPECT_TRUE(Contains(text, "\r\nTotal access time: ")) << text;
    const std::string served = sim->stop();
    for (int k = 1; k <= 6; ++k) EXPECT_TRUE(Contains(served, "logger " + std::to_string(k) + ": 1 connections"));
}

// Ctrl-C, a stop by the system and a closed terminal each stop the run as Stop does, also when the signal
// comes again and again while the run stops and ends.
class CliStopSignal : public FleetRun, public ::testing::WithParamInterface<int> {};

TEST_P(CliStopSignal, StopsTheRunCleanlyWhenRepeated) {
    startFleet(2, R"({"loggers": [{"delay_ms": 1500}, {}]})");
    setting("RXTIMEOUT", "10");
    setting("MAXCONNECTIONS", "1");
    bool sent = false;
    const ProgramResult r = runCli({}, [&](pid_t pid) {
        // Once the first session holds its connection, so that one session is stopped and one never called.
        if (sent || !ConnectedTo(sim->port(1))) return;
        sent = true;
        // A burst, so that later ones come while the first one's stop is under way.
        for (int i = 0; i < 20; ++i) {
            kill(pid, GetParam());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    ASSERT_TRUE(sent);
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    // The summary, then the unfinished session and the location never called.
    EXPECT_TRUE(Contains(r.out, "\n2 locations to call: 0 OK, 0 failed, 1 stopped, 1 not called\n")) << r.out;
    const std::string last = ": not called: the run ended first\n";
    ASSERT_GE(r.out.size(), last.size()) << r.out;
    EXPECT_EQ(r.out.substr(r.out.size() - last.size()), last) << r.out;
    const std::string text = log();
    EXPECT_TRUE(Contains(text, "   Session closed!\r\n")) << text;
    EXPECT_TRUE(Contains(text, "\r\nTotal access time: ")) << text;
}

INSTANTIATE_TEST_SUITE_P(Signals, CliStopSignal, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& tested) {
                             return std::string(tested.param == SIGINT    ? "Int"
                                                : tested.param == SIGTERM ? "Term"
                                                                          : "Hup");
                         });

}  // namespace
}  // namespace tellaris::test
