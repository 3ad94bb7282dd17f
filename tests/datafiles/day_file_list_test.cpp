#include <gtest/gtest.h>

#include <filesystem>

#include "datafiles/day_file_list.h"
#include "fakes/fake_platform.h"

namespace tellaris::test {
namespace {

TEST(DayFileListTest, OnlyTheLocationsDayFilesOldestDayFirstAcrossTheCentury) {
    TempDir folder;
    for (const char* name : {"DF000101.007", "DF991231.007", "DF120508.007", "DF120508.008", "DF12050.007",
                             "MA120508.007", "DF1205x8.007", "DF120509.0077"}) {
        folder.write(name, "x");
    }
    std::filesystem::create_directories(folder.path() / "DF130101.007");
    EXPECT_EQ(DayFilesInFolder(RealFiles(), folder.folder(), "007"),
              (std::vector<std::string>{"DF991231.007", "DF000101.007", "DF120508.007"}));
    EXPECT_TRUE(DayFilesInFolder(RealFiles(), folder.folder() + "missing/", "007").empty());
    EXPECT_EQ(DayOfFileName("DF991231.007"), "31-12-1999");
    EXPECT_EQ(DayOfFileName("DF120508.007"), "08-05-2012");
}

TEST(DayFileListTest, TheBackupFolderIsSubbakpathOrTheLocationsFolderUnderBackupdatapath) {
    TestContext t;
    t.ctx.settings.BACKUPDATAPATH = "/srv/backup/";
    Location loc;
    loc.LOCATIONCODE = "007";
    EXPECT_EQ(BackupFolderToRead(t.ctx.settings, t.ctx.platform.program.programFolder, loc), "/srv/backup/007/");
    loc.SUBBAKPATH = "/srv/own";
    EXPECT_EQ(BackupFolderToRead(t.ctx.settings, t.ctx.platform.program.programFolder, loc), "/srv/own/");
    loc.SUBBAKPATH = "own/";
    EXPECT_EQ(BackupFolderToRead(t.ctx.settings, t.ctx.platform.program.programFolder, loc), t.home.folder() + "own/");
}

}  // namespace
}  // namespace tellaris::test
