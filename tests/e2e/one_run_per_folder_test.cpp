#include <csignal>
#include <filesystem>

#include "fleet_fixture.h"

namespace tellaris::test {
namespace {

// A run that is still calling its first logger when the test acts: one slot, and that logger slow.
class OneRunPerFolder : public FleetRun {
protected:
    void startSlowFleet() {
        startFleet(2, R"({"loggers": [{"delay_ms": 300}, {}]})");
        setting("RXTIMEOUT", "10");
        setting("MAXCONNECTIONS", "1");
    }
    bool started() const { return log().find("Logfile Tellaris") != std::string::npos; }
    std::string inUse(pid_t holder) const {
        return "The program folder " + home.folder() + " is in use by process " + std::to_string(holder) + " (" +
               home.folder() + "Tellaris.lock); this run ends without calling any logger\n";
    }
    ProgramResult runBeside(const std::string& program, const std::vector<std::string>& args) {
        const std::filesystem::path folder = output.path() / "beside";
        std::filesystem::create_directories(folder);
        return RunProgram(program, args, {{"TELLARIS_HOME", home.path().string()}, {"QT_QPA_PLATFORM", "offscreen"}},
                          folder.string(), 60);
    }
};

class SecondRun : public OneRunPerFolder, public ::testing::WithParamInterface<const char*> {};

// A second run on a folder in use, from a timer or by hand, names the holder and calls nobody.
TEST_P(SecondRun, NamesTheHolderAndEndsWithoutCallingAnything) {
    startSlowFleet();
    ProgramResult second;
    ProgramResult check;
    pid_t holder = 0;
    const ProgramResult first = runCli({"/A"}, [&](pid_t pid) {
        if (holder != 0 || !started()) return;
        holder = pid;
        second = runBeside(GetParam(), {"/A"});
        // The check and the status only read, and need no lock.
        check = runBeside(TELLARIS_CLI, {"--check"});
    });
    ASSERT_NE(holder, 0);
    EXPECT_EQ(second.exitCode, 2) << second.out << second.err;
    EXPECT_NE(second.err.find(inUse(holder)), std::string::npos) << second.err;
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    EXPECT_EQ(check.out,
              "No problems in Tellaris.ini and Orvelle.ini (2 locations)\n"
              "Mail time-outs: connect 15 s, each reply 30 s, whole mail 120 s\n");

    EXPECT_EQ(first.exitCode, 0) << first.out << first.err;
    EXPECT_EQ(Count(log(), "Logfile Tellaris"), 1) << log();
    const std::string served = sim->stop();
    EXPECT_NE(served.find("served 2 connections"), std::string::npos) << served;
}

INSTANTIATE_TEST_SUITE_P(FrontEnds, SecondRun, ::testing::Values(TELLARIS_CLI, TELLARIS_GUI),
                         [](const ::testing::TestParamInfo<const char*>& tested) {
                             return std::string(tested.param) == TELLARIS_CLI ? "Cli" : "Window";
                         });

// The system drops the lock of a killed run: the next run goes ahead.
TEST_F(OneRunPerFolder, AKilledRunLeavesNoLockBehind) {
    startSlowFleet();
    bool killed = false;
    const ProgramResult first = runCli({"/A"}, [&](pid_t pid) {
        if (killed || !started()) return;
        killed = true;
        ::kill(pid, SIGKILL);
    });
    ASSERT_TRUE(killed);
    EXPECT_EQ(first.exitCode, -1);
    EXPECT_TRUE(std::filesystem::exists(home.path() / "Tellaris.lock"));

    const ProgramResult next = runCli({"/A"});
    EXPECT_EQ(next.exitCode, 0) << next.out << next.err;
    EXPECT_EQ(next.err, "");
}

// An operator who deletes the lock file mid-run as a stale lock, or a file renamed over it, lets no second
// run in: it would call every logger again and set its clock twice.
TEST_F(OneRunPerFolder, ADeletedOrReplacedLockFileLetsNoSecondRunIn) {
    startSlowFleet();
    ProgramResult deleted;
    ProgramResult replaced;
    bool tried = false;
    const ProgramResult first = runCli({"/A"}, [&](pid_t) {
        if (tried || !started()) return;
        tried = true;
        std::filesystem::remove(home.path() / "Tellaris.lock");
        deleted = runBeside(TELLARIS_CLI, {"/A"});
        home.write("stale", "1\n");
        std::filesystem::rename(home.path() / "stale", home.path() / "Tellaris.lock");
        replaced = runBeside(TELLARIS_CLI, {"/A"});
    });
    ASSERT_TRUE(tried);
    for (const ProgramResult* second : {&deleted, &replaced}) {
        EXPECT_EQ(second->exitCode, 2) << second->out << second->err;
        EXPECT_TRUE(Contains(second->err, "The program folder " + home.folder() + " is in use by ")) << second->err;
    }
    EXPECT_EQ(first.exitCode, 0) << first.out << first.err;
    EXPECT_EQ(Count(log(), "Logfile Tellaris"), 1) << log();
    EXPECT_TRUE(Contains(sim->stop(), "served 2 connections"));
}

}  // namespace
}  // namespace tellaris::test
