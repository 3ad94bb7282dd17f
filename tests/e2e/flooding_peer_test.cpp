// Peers that accept a connection and then send without end, beside sound loggers.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "fleet_fixture.h"

namespace tellaris::test {
namespace {

const std::set<int> Sound = {1, 4, 7};
constexpr int Loggers = 9;

// Every file below the folder, by its path there, with its bytes.
std::map<std::string, std::string> FilesBelow(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files[std::filesystem::relative(e.path(), folder).string()] = ReadFile(e.path());
    return files;
}

void EmptyFolder(const std::filesystem::path& folder) {
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (e.is_regular_file()) std::filesystem::remove(e.path());
}

TEST_F(FleetRun, FloodingPeersFailOnlyTheirOwnSessionsAndTheSoundFilesAreAsWithoutThem) {
    std::string scenario = R"({"loggers": [)";
    for (int k = 1; k <= Loggers; ++k)
        scenario += std::string(k > 1 ? ", " : "") + (Sound.count(k) ? "{}" : R"({"flood": true})");
    startFleet(Loggers, scenario + "]}", {"--memsize", "32768"});
    setting("MAXCONNECTIONS", "10");
    setting("REDIAL", "2");

    // The sound loggers alone give the files to expect.
    for (int k = 1; k <= Loggers; ++k)
        if (!Sound.count(k)) bookValue(k, "AUTOSTART", "0");
    const ProgramResult alone = runCli();
    ASSERT_EQ(alone.exitCode, 0) << alone.out << alone.err;
    const auto expected = FilesBelow(home.path() / "data");
    const auto expectedBackup = FilesBelow(home.path() / "backup");
    ASSERT_EQ(expected.size(), 3u * 6u);
    EmptyFolder(home.path() / "data");
    EmptyFolder(home.path() / "backup");

    bookValue(0, "AUTOSTART", "1");
    const ProgramResult r = runCli();
    EXPECT_EQ(r.exitCode, 1);
    const auto table = FinalTable(r.out);
    ASSERT_EQ(table.size(), static_cast<std::size_t>(Loggers)) << r.out << r.err;
    for (int k = 1; k <= Loggers; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(table[k - 1].checked);
        if (Sound.count(k)) {
            EXPECT_EQ(table[k - 1]["Total OK"], "OK");
        } else {
            // Failed in both rounds: the location code never came as a reply of its own.
            EXPECT_EQ(table[k - 1]["Connect"], "-");
            EXPECT_EQ(table[k - 1]["Loc.Code"], "-");
            EXPECT_EQ(table[k - 1]["Total OK"], "-");
        }
    }
    EXPECT_TRUE(FilesBelow(home.path() / "data") == expected);
    EXPECT_TRUE(FilesBelow(home.path() / "backup") == expectedBackup);

    // One session a round: a flood is failed by the steps' own deadlines, not by a lost connection.
    const std::string served = sim->stop();
    for (int k = 1; k <= Loggers; ++k) {
        if (Sound.count(k)) continue;
        EXPECT_NE(served.find("logger " + std::to_string(k) + ": 2 connections,"), std::string::npos) << served;
    }
}

}  // namespace
}  // namespace tellaris::test
