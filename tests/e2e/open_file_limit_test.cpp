#include "fleet_fixture.h"

namespace tellaris::test {
namespace {

struct LimitCase {
    const char* name;
    const char* nofile;  // prlimit's soft:hard
    bool fewer;          // the hard limit cannot serve 100 connections
};

// A hundred loggers and a hundred connections under a low limit of open files: a soft limit is raised to
// the hard one, and a hard limit too low takes fewer connections; either way every logger ends OK.
class OpenFileLimit : public FleetRun, public ::testing::WithParamInterface<LimitCase> {
protected:
    ProgramResult runLimited(const std::vector<std::string>& args) {
        std::vector<std::string> command = {std::string("--nofile=") + GetParam().nofile, TELLARIS_CLI};
        command.insert(command.end(), args.begin(), args.end());
        return RunProgram("/usr/bin/prlimit", command, cliEnvironment(), output.path().string(), 240);
    }
};

TEST_P(OpenFileLimit, EveryLoggerEndsOkAndFewerConnectionsAreSaidOnce) {
    // The connections are what the limit weighs: one whole day in a small memory is session enough.
    startFleet(100, "", {"--days", "1", "--memsize", "2048"});
    setting("MAXCONNECTIONS", "100");
    const ProgramResult r = runLimited({"/A"});
    EXPECT_EQ(r.exitCode, 0) << r.err << r.out.substr(r.out.size() > 4000 ? r.out.size() - 4000 : 0);
    const auto table = FinalTable(r.out);
    ASSERT_EQ(table.size(), 100u) << r.err;
    int ok = 0;
    for (const CliRow& row : table) ok += row["Total OK"] == "OK";
    EXPECT_EQ(ok, 100) << r.err;
    const std::string fewer = "The limit of open files (64) serves ";
    EXPECT_EQ(Count(r.err, fewer), GetParam().fewer ? 1 : 0) << r.err;
    if (GetParam().fewer) {
        EXPECT_EQ(Count(r.err, " connections at a time, not MAXCONNECTIONS 100: a run takes "), 1) << r.err;
        EXPECT_EQ(Count(r.err, "\n"), 1) << r.err;
    } else {
        EXPECT_EQ(r.err, "");
    }

    const ProgramResult check = runLimited({"--check"});
    EXPECT_EQ(check.exitCode, GetParam().fewer ? 1 : 0) << check.out;
    EXPECT_EQ(Count(check.out, ": MAXCONNECTIONS=100: " + fewer), GetParam().fewer ? 1 : 0) << check.out;
}

INSTANTIATE_TEST_SUITE_P(Limits, OpenFileLimit,
                         ::testing::Values(LimitCase{"SoftBelowHard", "64:4096", false},
                                           LimitCase{"HardTooLow", "64:64", true}),
                         [](const ::testing::TestParamInfo<LimitCase>& tested) { return tested.param.name; });

// A long memory gives a batch of more files than the limit leaves beside the sockets: it is saved in parts.
TEST_F(FleetRun, ALongMemoryIsSavedWholeUnderALowHardLimit) {
    startFleet(5, "", {"--days", "40", "--memsize", "65535"});
    const ProgramResult r = RunProgram("/usr/bin/prlimit", {"--nofile=64:64", TELLARIS_CLI, "/A"}, cliEnvironment(),
                                       output.path().string(), 240);
    EXPECT_EQ(r.exitCode, 0) << r.err << r.out;
    EXPECT_EQ(r.err, "");
    const auto table = FinalTable(r.out);
    ASSERT_EQ(table.size(), 5u) << r.out;
    for (const CliRow& row : table) EXPECT_EQ(row["Total OK"], "OK") << r.out;
    EXPECT_GE(files("backup/101").size(), 80u);
}

// A limit that cannot serve one connection and its saves: said in one line, exit 2, nobody called; --check
// names it as a problem.
TEST_F(FleetRun, ALimitThatServesNoConnectionCallsNobody) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's runtime opens files of its own, past such a limit";
#endif
    startFleet(2);
    for (const char* nofile : {"--nofile=8:8", "--nofile=14:14"}) {
        SCOPED_TRACE(nofile);
        const ProgramResult r = RunProgram("/usr/bin/prlimit", {nofile, TELLARIS_CLI, "/A"},
                                           {{"TELLARIS_HOME", home.path().string()}}, output.path().string(), 60);
        EXPECT_EQ(r.exitCode, 2) << r.err << r.out;
        EXPECT_EQ(Count(r.err, "\n"), 1) << r.err;
        EXPECT_TRUE(Contains(r.err, "cannot serve one connection and the files of a run: a run needs at least "))
            << r.err;
        EXPECT_EQ(r.out, "");
        const ProgramResult check = RunProgram("/usr/bin/prlimit", {nofile, TELLARIS_CLI, "--check"},
                                               {{"TELLARIS_HOME", home.path().string()}}, output.path().string(), 60);
        EXPECT_EQ(check.exitCode, 1) << check.out << check.err;
        EXPECT_TRUE(Contains(check.out, "cannot serve one connection and the files of a run")) << check.out;
    }
    EXPECT_TRUE(Contains(sim->stop(), "served 0 connections"));
}

}  // namespace
}  // namespace tellaris::test
