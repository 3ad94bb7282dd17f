/*
 * Checks how day files are found in a folder, which of them are still to be archived, and which
 * backup folder is read for a location. The files are real ones in a temporary folder, and a file
 * system with planted errors is used where the listing must fail. The list of names carries its
 * own problem text, which the archive step passes on through its error argument, so a caller can
 * tell a failed listing from an empty folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "datafiles/archive_day_files.h"
#include "datafiles/day_file_list.h"
#include "fakes/fake_platform.h"
#include "fakes/more/empty_archive.h"

namespace tellaris::test {
namespace {

TEST(DayFileListTest, OnlyTheLocationsDayFilesOldestDayFirstAcrossTheCentury) {
    TempDir folder;
    // Three names fit. The others each break one part of the pattern: the extension of another
    // location, five digits, another prefix, a letter among the digits, an extension of four
    // digits.
    for (const char* name : {"DF000101.007", "DF991231.007", "DF120508.007", "DF120508.008", "DF12050.007",
                             "MA120508.007", "DF1205x8.007", "DF120509.0077"}) {
        folder.write(name, "x");
    }
    // The name fits in full, so only a look at the kind of entry can keep this folder out of the
    // list.
    std::filesystem::create_directories(folder.path() / "DF130101.007");
    // Sorted as text DF000101 would come first; sorted by day 1999 goes before 2000.
    EXPECT_EQ(DayFilesInFolder(RealFiles(), folder.folder(), "007"),
              (std::vector<std::string>{"DF991231.007", "DF000101.007", "DF120508.007"}));
    EXPECT_TRUE(DayFilesInFolder(RealFiles(), folder.folder() + "missing/", "007").empty());
    EXPECT_EQ(DayOfFileName("DF991231.007"), "31-12-1999");
    EXPECT_EQ(DayOfFileName("DF120508.007"), "08-05-2012");
}

// A folder that is there but cannot be listed is never one without files: it says why, and the archive
// is told it could not learn the days, not that none were lacking. A missing folder holds none yet.
TEST(DayFileListTest, AFolderThatCannotBeListedSaysWhy) {
    TempDir folder;
    folder.write("DF120508.007", "x");
    FaultyFileSystem files;
    files.failing["list " + folder.folder()] = "Permission denied";
    const DayFileNames names = DayFilesInFolder(files, folder.folder(), "007");
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(names.problem, folder.folder() + ": Permission denied");
    EmptyArchive archive;
    for (const bool every : {false, true}) {
        std::string error;
        EXPECT_TRUE(DayFilesToArchive(files, archive, folder.folder(), "007", every, error).empty());
        EXPECT_EQ(error, "the folder cannot be listed: " + folder.folder() + ": Permission denied");
    }
    files.failing.clear();
    std::string error;
    EXPECT_EQ(DayFilesToArchive(files, archive, folder.folder(), "007", false, error),
              std::vector<std::string>{folder.folder() + "DF120508.007"});
    EXPECT_EQ(error, "");
    EXPECT_EQ(DayFilesInFolder(files, folder.folder() + "missing/", "007").problem, "");
}

TEST(DayFileListTest, TheBackupFolderIsSubbakpathOrTheLocationsFolderUnderBackupdatapath) {
    TestContext t;
    t.ctx.settings.BACKUPDATAPATH = "/srv/backup/";
    Location loc;
    loc.LOCATIONCODE = "007";
    EXPECT_EQ(BackupFolderToRead(t.ctx.settings, t.ctx.platform.program.programFolder, loc), "/srv/backup/007/");
    loc.SUBBAKPATH = "/srv/own";
    EXPECT_EQ(BackupFolderToRead(t.ctx.settings, t.ctx.platform.program.programFolder, loc), "/srv/own/");
    // A relative path is taken from the program folder, which is the temporary home folder here.
    loc.SUBBAKPATH = "own/";
    EXPECT_EQ(BackupFolderToRead(t.ctx.settings, t.ctx.platform.program.programFolder, loc), t.home.folder() + "own/");
}

}  // namespace
}  // namespace tellaris::test
