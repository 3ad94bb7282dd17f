#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "fakes/more/run_program.h"
#include "fakes/fake_platform.h"
#include "fakes/more/sim_process.h"
#include "fleet_fixture.h"

namespace tellaris {
namespace {

namespace fs = std::filesystem;

// The window program with the A switch runs by itself and ends after the run, unattended.
TEST(WindowProgram, AutoStartRunsTheFleetAndEndsTheProgram) {
    test::TempDir home;
    test::TempDir output;
    test::SimProcess sim({"--loggers", "2", "--days", "2", "--date", IsoDay(test::FleetToday()), "--time", "12:00",
                          "--write-config", home.path().string()});
    ASSERT_TRUE(sim.ready()) << sim.failure();

    const auto r = test::RunProgram(TELLARIS_GUI, {"/A"},
                                    {{"TELLARIS_HOME", home.path().string()}, {"QT_QPA_PLATFORM", "offscreen"}},
                                    output.path().string(), 120);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    const std::string log = home.read("Quillon.log");
    EXPECT_NE(log.find("-   AutoStart = ON\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("   Session closed!\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\r\nTotal access time: "), std::string::npos) << log;
    const std::string served = sim.stop();
    EXPECT_NE(served.find("logger 1: 1 connections"), std::string::npos) << served;
    EXPECT_NE(served.find("logger 2: 1 connections"), std::string::npos) << served;
    int dayFiles = 0;
    for (const auto& entry : fs::directory_iterator(home.path() / "backup" / "101"))
        dayFiles += entry.path().filename().string().rfind("DF", 0) == 0;
    EXPECT_GE(dayFiles, 1);
}

// With the A switch the window shows no message: a location it never calls is named on standard error.
TEST(WindowProgram, AutoStartNamesEveryLocationLeftOutOnStandardError) {
    test::TempDir home;
    test::TempDir output;
    test::SimProcess sim({"--loggers", "2", "--days", "2", "--date", IsoDay(test::FleetToday()), "--time", "12:00",
                          "--write-config", home.path().string()});
    ASSERT_TRUE(sim.ready()) << sim.failure();
    home.write("Orvelle.ini", home.read("Orvelle.ini") + "[LOCATION]\nLOCATIONCODE=101\nNAME=Twin\nAUTOSTART=1\n");

    const auto r = test::RunProgram(TELLARIS_GUI, {"/A"},
                                    {{"TELLARIS_HOME", home.path().string()}, {"QT_QPA_PLATFORM", "offscreen"}},
                                    output.path().string(), 120);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("Orvelle.ini location 3 (Twin [101]): Location code 101 is also the code of location 1 ("),
              std::string::npos)
        << r.err;
    sim.stop();
}

// Ours for the demo: the run goes as with the A switch alone, and the window then waits for the user.
TEST(WindowProgram, StayOpenKeepsTheWindowAfterTheAutoStartRun) {
    test::TempDir home;
    test::TempDir output;
    test::SimProcess sim({"--loggers", "1", "--days", "2", "--date", IsoDay(test::FleetToday()), "--time", "12:00",
                          "--write-config", home.path().string()});
    ASSERT_TRUE(sim.ready()) << sim.failure();

    int polls = 0;
    bool openAfterTheRun = false;
    const auto r =
        test::RunProgram(TELLARIS_GUI, {"/A", "--stay-open"},
                         {{"TELLARIS_HOME", home.path().string()}, {"QT_QPA_PLATFORM", "offscreen"}},
                         output.path().string(), 60, [&](pid_t pid) {
                             if (home.read("Quillon.log").find("\r\nTotal access time: ") == std::string::npos) return;
                             // A second after the log closed the program still runs; then the user closes it.
                             if (++polls < 100) return;
                             openAfterTheRun = true;
                             kill(pid, SIGTERM);
                         });
    EXPECT_TRUE(openAfterTheRun) << r.err;
    EXPECT_NE(r.exitCode, 0) << "ended by the signal, not by itself";
    EXPECT_NE(home.read("Quillon.log").find("-   AutoStart = ON\r\n"), std::string::npos);
    EXPECT_NE(sim.stop().find("logger 1: 1 connections"), std::string::npos);
}

// A log-out or a shutdown during an unattended window run: the run stops as tellaris-cli's does, every
// outcome and line in the log, and the window closes.
// A log-out or a shutdown during an unattended window run, once its phase is reached: the run stops as
// tellaris-cli's does, every outcome and line in the log, and the window closes; in the start-up wait the run
// opens and closes as one stopped at once.
struct WindowPhase {
    const char* name;
    bool inStartUpWait;    // else once the first session holds its connection
    const char* unserved;  // a logger never called
};

class WindowSignal : public test::FleetRun, public ::testing::WithParamInterface<WindowPhase> {};

TEST_P(WindowSignal, EndsTheAutoStartRunWithItsLog) {
    startFleet(2, R"({"loggers": [{"delay_ms": 1500}, {}]})");
    setting("RXTIMEOUT", "10");
    setting("MAXCONNECTIONS", "1");
    // The start-up makes it again, just before its wait.
    fs::remove(home.path() / "backup");
    bool sent = false;
    const auto r = test::RunProgram(
        TELLARIS_GUI, {"/A"}, {{"TELLARIS_HOME", home.path().string()}, {"QT_QPA_PLATFORM", "offscreen"}},
        output.path().string(), 60, [&](pid_t pid) {
            const bool reached =
                GetParam().inStartUpWait ? fs::is_directory(home.path() / "backup") : test::ConnectedTo(sim->port(1));
            if (sent || !reached) return;
            sent = true;
            kill(pid, SIGTERM);
        });
    ASSERT_TRUE(sent);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    const std::string text = log();
    EXPECT_NE(text.find("Application stopped by hand"), std::string::npos) << text;
    EXPECT_NE(text.find("   Session closed!\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nTotal access time: "), std::string::npos) << text;
    EXPECT_EQ(sim->stop().find(GetParam().unserved), std::string::npos) << "never called";
}

INSTANTIATE_TEST_SUITE_P(Phases, WindowSignal,
                         ::testing::Values(WindowPhase{"StartUpWait", true, "logger 1: 1 connections"},
                                           WindowPhase{"Session", false, "logger 2: 1 connections"}),
                         [](const ::testing::TestParamInfo<WindowPhase>& tested) { return tested.param.name; });

}  // namespace
}  // namespace tellaris
