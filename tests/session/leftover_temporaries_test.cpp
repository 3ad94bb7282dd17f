#include <gtest/gtest.h>

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "session_fixture.h"

namespace tellaris::test {
namespace {

namespace fs = std::filesystem;

pid_t EndedProcess() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

// A run killed between writing a replacement and renaming it left temporary names beside the files; the
// next run removes those of its own files, in every folder it saves to, and says nothing of it.
TEST_F(SessionTest, ARunRemovesWhatAKilledRunLeftBesideItsFiles) {
    StoreDays(addLocation("North"), {DayRecord(26, 12, 17, 0, 0, 23, 59, 60), DayRecord(26, 12, 18, 0, 0, 10, 0, 60)});
    location(1).CSVFILE = "1";
    const std::string tmp = ".tmp-" + std::to_string(EndedProcess());
    const fs::path backup = ctx.settings.BACKUPDATAPATH + "101";
    const fs::path data = ctx.settings.DATAPATH;
    const std::vector<fs::path> left{backup / ("DF261201.101" + tmp), data / ("MA261130.101" + tmp + "-4"),
                                     t.home.path() / ("Quillon.log" + tmp),
                                     t.home.path() / "LastCalls" / ("calls.101" + tmp)};
    const std::vector<fs::path> others{backup / ("notes.txt" + tmp), data / ("DF261201.102" + tmp),
                                       t.home.path() / "LastCalls" / ("calls.102" + tmp)};
    for (const auto& path : left) WriteFile(path, "part of a file");
    for (const auto& path : others) WriteFile(path, "not ours");
    run();
    EXPECT_EQ(column(1, Column::TotalOK), "OK");
    for (const auto& path : left) EXPECT_FALSE(fs::exists(path)) << path;
    for (const auto& path : others) EXPECT_TRUE(fs::exists(path)) << path;
    EXPECT_EQ(log().find(".tmp-"), std::string::npos) << log();
}

}  // namespace
}  // namespace tellaris::test
