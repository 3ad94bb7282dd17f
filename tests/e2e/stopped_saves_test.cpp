#include <csignal>
#include <filesystem>

#include "fleet_fixture.h"

namespace tellaris::test {
namespace {

namespace fs = std::filesystem;

// Ctrl-C or SIGTERM while the memory steps' files are being saved, into backup folders that take no
// file: every file saved in the data folder has the SaveError line of its lost backup copy before the
// run's last line, and its location is not "OK". The signal follows the first saved file at once; with
// a long pause per visit its session takes the outcome only a pass later, so the run's end takes it.
class StoppedSaves : public FleetRun, public ::testing::WithParamInterface<int> {};

TEST_P(StoppedSaves, EverySavedFilesLostCopyIsReportedBeforeTheRunsLastLine) {
    constexpr int Loggers = 3;
    startFleet(Loggers);
    setting("STEPPAUSE", "50");
    setting("MAXCONNECTIONS", std::to_string(Loggers));
    WriteFile(home.path() / "blocked", "not a folder");
    for (int k = 1; k <= Loggers; ++k) bookValue(k, "SUBBAKPATH", home.folder() + "blocked/" + std::to_string(100 + k));

    bool signalled = false;
    const ProgramResult r = runCli({}, [&](pid_t pid) {
        if (signalled || files("data").empty()) return;
        signalled = true;
        kill(pid, GetParam());
    });
    ASSERT_TRUE(signalled) << r.out << r.err;
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;

    const std::string text = log();
    const auto closed = text.rfind("Session closed!");
    ASSERT_NE(closed, std::string::npos) << text;
    const auto table = FinalTable(r.out);
    ASSERT_EQ(table.size(), static_cast<std::size_t>(Loggers)) << r.out;
    const std::vector<std::string> saved = files("data");
    ASSERT_FALSE(saved.empty());
    for (const std::string& name : saved) {
        SCOPED_TRACE(name);
        const std::string code = name.substr(name.find('.') + 1);
        const std::string line = home.folder() + "blocked/" + code + "/" + name + " SaveError: Not a directory\r\n";
        const auto at = text.find(line);
        ASSERT_NE(at, std::string::npos) << text;
        EXPECT_LT(at, closed);
        const CliRow& row = table[static_cast<std::size_t>(std::stoi(code) - 101)];
        EXPECT_TRUE(row["Total OK"] == "-" || row["Total OK"] == "FAILED") << r.out;
    }
    EXPECT_EQ(text.find(" SaveError: ", closed), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedSaves, ::testing::Values(SIGINT, SIGTERM),
                         [](const ::testing::TestParamInfo<int>& tested) {
                             return std::string(tested.param == SIGINT ? "CtrlC" : "Sigterm");
                         });

}  // namespace
}  // namespace tellaris::test
