/*
 * Pins that a session whose files cannot all be written counts as failed, although the logger
 * itself answered well. The tests break a folder or a single file on disk before the run, since a
 * failing write there takes the same path as in use. The session is then called again in the next
 * round like any other failure, and it can succeed there once the disk has room. A control test
 * with nothing broken shows that the failure comes from the damage and not from the setup.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/save_batch.h"
#include "core/list_cell.h"
#include "session_fixture.h"

namespace tellaris::test {
namespace {

namespace fs = std::filesystem;

// A regular file where the folder should be: no save into it succeeds, for root as for any user.
void BreakFolder(std::string folder) {
    // A path ending in a slash names a folder, so the slash has to go before a file can be written
    // under that name.
    if (folder.back() == '/') folder.pop_back();
    fs::remove_all(folder);
    WriteFile(folder, "not a folder");
}

// A folder where one DF file of the backup folder should be: that file alone cannot be saved.
void BlockDayFile(const std::string& path) { std::filesystem::create_directories(path + "/in-the-way"); }

// What a case damages: the location's own backup folder, the whole data folder, or the file of a
// single day.
enum class Broken { Backup, Data, OneDayFile };

// One combination of download, file switches and damage, with the columns expected after it. The
// error text is the one for a file standing in a folder's place, and the last case replaces it.
struct SaveCase {
    const char* what;
    bool today;  // counts of today (TDO) or the memory download
    const char* mafile;
    const char* csvfile;
    Broken broken;
    const char* df;  // the list's DF and MA columns
    const char* ma;
    const char* error = "Not a directory";
};

TEST(SaveFailureTest, AFileThatCouldNotBeSavedFailsTheSessionInEveryRound) {
    // DF and MA can read "1" although a copy was lost, as in the first case, where the data copy
    // was saved. The columns alone do not tell of the loss, so the test also looks at TotalOK and
    // the log.
    const SaveCase cases[] = {
        {"today, DF backup copy lost, data copy saved", true, "0", "1", Broken::Backup, "1", "nvt"},
        {"today, DF data copy lost", true, "0", "1", Broken::Data, "1", "nvt"},
        {"today, DF lost, MA saved in the data folder", true, "1", "0", Broken::Backup, "0", "1"},
        {"today, MA data copy lost", true, "1", "0", Broken::Data, "1", "1"},
        {"memory, DF backup copies lost", false, "0", "0", Broken::Backup, "1", "nvt"},
        {"memory, MA data copies lost", false, "1", "0", Broken::Data, "1", "1"},
        {"memory, DF data copies lost", false, "0", "1", Broken::Data, "1", "nvt"},
        {"memory, a DF backup copy lost, the MA files saved", false, "1", "0", Broken::OneDayFile, "1", "1",
         "Is a directory"},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.what);
        SessionHarness h;
        h.ctx.settings.REDIAL = 2;
        h.ctx.settings.SwitchTDO = c.today;
        FakeLogger& lg = h.addLocation("North");
        if (c.today)
            SetTodayCounts(lg, 10, 0, 15);
        else
            StoreDays(lg, {DayRecord(26, 12, 17, 0, 0, 23, 59, 60), DayRecord(26, 12, 18, 0, 0, 10, 0, 60)});
        h.location(1).MAFILE = c.mafile;
        h.location(1).CSVFILE = c.csvfile;
        if (c.broken == Broken::OneDayFile) {
            // The name is DF, the day as year, month and day, and the location code: the first of
            // the two stored days, 17-12-2026, for location 101. The other day's file can still be
            // saved.
            BlockDayFile(h.ctx.settings.BACKUPDATAPATH + "101/DF261217.101");
        } else {
            BreakFolder(c.broken == Broken::Backup ? h.ctx.settings.BACKUPDATAPATH + "101" : h.ctx.settings.DATAPATH);
        }
        h.run();

        EXPECT_EQ(h.column(1, Column::DF), c.df);
        EXPECT_EQ(h.column(1, Column::MA), c.ma);
        EXPECT_EQ(h.column(1, Column::TotalOK), "-");
        // Called again in round 2, which writes the failure lines as every other failed step does.
        EXPECT_EQ(h.sockets.sockets[0]->connects, 2);
        // Both rounds end in a failure, because the damage stays on disk between them.
        EXPECT_EQ(h.session(1).FailCount, 2);
        // At least one line in each of the two rounds; how many more depends on the number of
        // files the case writes.
        EXPECT_GE(h.logCount(std::string(" SaveError: ") + c.error + "\r\n"), 2) << h.log();
        EXPECT_EQ(h.logCount("   North - 101 Saving files failed! (2)\r\n"), 1) << h.log();
        // The shorter text is counted as well, which shows that round 1 wrote no such line under
        // its own number.
        EXPECT_EQ(h.logCount("Saving files failed"), 1) << h.log();
        EXPECT_NE(h.analysis(1).AnalyseText.find(" North - 101 Saving files failed! \r\n"), std::string::npos)
            << h.analysis(1).AnalyseText;
        EXPECT_EQ(h.analysis(1).AnalyseCount, 1);
        EXPECT_FALSE(h.ctx.run.NoFailure);
    }
}

// Both file switches are on, so DF and MA files go to both places in each kind of download, and
// not one of them may report an error.
TEST(SaveFailureTest, SessionsWhoseFilesAreAllSavedSucceed) {
    for (const bool today : {true, false}) {
        SCOPED_TRACE(today);
        SessionHarness h;
        h.ctx.settings.SwitchTDO = today;
        FakeLogger& lg = h.addLocation("North");
        if (today)
            SetTodayCounts(lg, 10, 0, 15);
        else
            StoreDays(lg, {DayRecord(26, 12, 17, 0, 0, 23, 59, 60), DayRecord(26, 12, 18, 0, 0, 10, 0, 60)});
        h.location(1).MAFILE = "1";
        h.location(1).CSVFILE = "1";
        h.run();
        EXPECT_EQ(h.column(1, Column::TotalOK), "OK");
        EXPECT_EQ(h.logCount("SaveError"), 0) << h.log();
        EXPECT_TRUE(h.ctx.run.NoFailure);
    }
}

TEST_F(SessionTest, FilesLostInRoundOneAreSavedWhenRoundTwoCallsAgain) {
    ctx.settings.REDIAL = 2;
    StoreDays(addLocation("North"), {DayRecord(26, 12, 17, 0, 0, 23, 59, 60), DayRecord(26, 12, 18, 0, 0, 10, 0, 60)});
    location(1).MAFILE = "1";
    const std::string backup = ctx.settings.BACKUPDATAPATH + "101";
    BreakFolder(backup);
    t.events.hook = [&] {
        sockets.pump();
        // FailCount 1 means that round 1 has ended in a failure, and the folder check makes the
        // repair happen once. Repairing earlier would let round 1 save its files.
        if (session(1).FailCount == 1 && !fs::is_directory(backup)) {  // round 1 has failed: room again
            // The file in the way has to go first, since a folder cannot be created over it.
            fs::remove(backup);
            fs::create_directories(backup);
        }
    };
    run();

    EXPECT_EQ(column(1, Column::TotalOK), "OK");
    EXPECT_EQ(sockets.sockets[0]->connects, 2);
    // Both lines come from round 1; round 2 writes its files and adds none.
    EXPECT_EQ(logCount(" SaveError: Not a directory\r\n"), 2) << log();
    EXPECT_EQ(logCount("Saving files failed"), 0) << log();  // round 1 writes no failure lines
    // The file of the earlier day is there too, so round 2 fetched and saved the lost days again
    // and not just the current one.
    EXPECT_TRUE(fs::exists(backup + "/DF261217.101"));
    EXPECT_TRUE(fs::exists(backup + "/MA261217.101"));
}

}  // namespace
}  // namespace tellaris::test
