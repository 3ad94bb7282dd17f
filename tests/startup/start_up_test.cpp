/*
 * Runs the start of the program on a temporary folder with a fake clock, recorded messages and
 * recorded splash calls. Start-up reads the settings, applies the switches, and makes and
 * completes the data folder before the backup folder; a failure on the way stops it with a
 * message. The locations are loaded by a separate call. The last tests work out, from the limit of
 * open files, how many connections and saves can be open together.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "fakes/fake_platform.h"
#include "startup/settings_ranges.h"
#include "startup/startup.h"
#include "startup/startup_texts.h"

namespace tellaris {
namespace {

namespace fs = std::filesystem;

// The context holds everything start-up reads and changes, so a test can prepare it before Start
// and look at it afterwards.
class StartUpTest : public ::testing::Test {
protected:
    // Always writes Tellaris.ini first; a test that needs the file to be absent has to call
    // StartUp itself.
    StartUpResult Start(const std::string& settingsFile, const std::vector<std::string>& arguments = {}) {
        t.home.write("Tellaris.ini", settingsFile);
        StartUpHooks hooks;
        // The hooks note the run's clock with each call, so one list shows both the order of the
        // splash calls and the time between them.
        hooks.showSplash = [this] { calls.push_back("show splash at " + std::to_string(t.clock.runSeconds())); };
        hooks.closeSplash = [this] { calls.push_back("close splash at " + std::to_string(t.clock.runSeconds())); };
        return StartUp(t.ctx, arguments, hooks);
    }
    const Settings& settings() const { return t.ctx.settings; }
    const std::vector<std::string>& shown() const { return t.messages.shown; }
    std::string home() const { return t.home.folder(); }

    test::TestContext t;
    std::vector<std::string> calls;
};

TEST_F(StartUpTest, MakesBothFoldersWaitsTwoSecondsWithoutEventsAndCompletesThePaths) {
    const std::string data = home() + "srv/Data";
    // One folder is absolute and two levels deep, the other relative with a slash already at its
    // end. Both must come out absolute and with exactly one closing slash.
    EXPECT_EQ(Start("TELLARIS\nDATAPATH = " + data + "\nBACKUPDATAPATH = Backup/\n"), StartUpResult::Ready);
    EXPECT_TRUE(shown().empty());
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_TRUE(fs::is_directory(home() + "Backup"));
    EXPECT_EQ(settings().DATAPATH, data + "/");
    EXPECT_EQ(settings().BACKUPDATAPATH, home() + "Backup/");
    // The two seconds pass on the fake clock. std::to_string writes six decimals, hence
    // "2.000000".
    EXPECT_EQ(calls, (std::vector<std::string>{"show splash at 0.000000", "close splash at 2.000000"}));
    EXPECT_EQ(t.events.count, 0);
}

TEST_F(StartUpTest, SetsTheSwitchesFromTheArgumentsOnly) {
    // Set beforehand to show that StartUp clears old switches. ParseCommandLine alone leaves them
    // standing.
    t.ctx.settings.SwitchE = true;
    Start("TELLARIS\nDATAPATH = data\nBACKUPDATAPATH = backup\n", {"/a", "-TDO"});
    EXPECT_TRUE(settings().SwitchA);
    EXPECT_TRUE(settings().SwitchTDO);
    EXPECT_FALSE(settings().SwitchE);
    EXPECT_FALSE(settings().SwitchS);
}

TEST_F(StartUpTest, ZeroConnectionsBecomeFiveAndAnUnclampedZeroTimeOutTwo) {
    // The REDIAL error stops the reading before the time-out rule: RXTIMEOUT is still 0.
    EXPECT_EQ(Start("TELLARIS\nDATAPATH = data\nBACKUPDATAPATH = backup\nREDIAL = x\n", {"/A"}), StartUpResult::Ready);
    EXPECT_EQ(settings().MAXCONNECTIONS, 5);
    EXPECT_EQ(settings().RXTIMEOUT, 2);
    EXPECT_TRUE(shown().empty());  // the reading error is silent with /A
}

// Below 1 no location would ever be admitted and the run would never end.
class ConnectionsBelowOne : public StartUpTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

// The replacement applies below 1 only. The values go out to -32768 and 32767, the ends of a
// signed 16-bit number, and the upper one has to stay as it is.
TEST_P(ConnectionsBelowOne, BecomeFiveAndOneAndMoreStay) {
    const auto& [configured, used] = GetParam();
    Start("TELLARIS\nDATAPATH = data\nBACKUPDATAPATH = backup\nMAXCONNECTIONS = " + std::to_string(configured) + "\n");
    EXPECT_EQ(settings().MAXCONNECTIONS, used);
}

INSTANTIATE_TEST_SUITE_P(Values, ConnectionsBelowOne,
                         ::testing::Values(std::pair{-1, 5}, std::pair{-32768, 5}, std::pair{0, 5}, std::pair{1, 1},
                                           std::pair{32767, 32767}),
                         [](const auto& tested) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so a minus sign has to be spelled out: -1 becomes Minus1.
                             const int configured = tested.param.first;
                             return (configured < 0 ? "Minus" : "") +
                                    std::to_string(configured < 0 ? -configured : configured);
                         });

TEST_F(StartUpTest, ConfiguredConnectionsStay) {
    Start("TELLARIS\nDATAPATH = data\nBACKUPDATAPATH = backup\nMAXCONNECTIONS = 8\nRXTIMEOUT = 20\n");
    EXPECT_EQ(settings().MAXCONNECTIONS, 8);
    EXPECT_EQ(settings().RXTIMEOUT, 20);
}

TEST_F(StartUpTest, AMissingMarkerStopsWithTheMarkerMessageAlsoWithAutoStart) {
    // The marker counts on the first line only; here it stands on the second. /A silences reading
    // errors but not this message, since the start cannot go on.
    EXPECT_EQ(Start("DATAPATH = data\nTELLARIS\n", {"/A"}), StartUpResult::Stopped);
    EXPECT_EQ(shown(), std::vector<std::string>{"Tellaris.ini not found!"});
    EXPECT_EQ(calls.size(), 1u);  // the splash was shown and never closed by start-up
    EXPECT_FALSE(fs::exists(home() + "data"));
}

TEST_F(StartUpTest, ADataFolderThatCannotBeMadeStopsWithTheFolderAsConfigured) {
    t.home.write("file", "x");
    // "file" is a plain file, so no folder can be made below it. The message and the setting keep
    // the path as configured, not completed with the program folder, and the backup folder is not
    // tried once the data folder has failed.
    EXPECT_EQ(Start("TELLARIS\nLANGUAGE = DL\nDATAPATH = file/Data\nBACKUPDATAPATH = backup\n", {"/A"}),
              StartUpResult::Stopped);
    EXPECT_EQ(shown(), std::vector<std::string>{"Verzeichnis 'file/Data' nicht gefunden!"});
    EXPECT_EQ(settings().DATAPATH, "file/Data");
    EXPECT_FALSE(fs::exists(home() + "backup"));
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(StartUpTest, ABackupFolderThatCannotBeMadeStopsToo) {
    t.home.write("file", "x");
    EXPECT_EQ(Start("TELLARIS\nDATAPATH = data\nBACKUPDATAPATH = " + home() + "file/b\n"), StartUpResult::Stopped);
    EXPECT_EQ(shown(), std::vector<std::string>{"Directory '" + home() + "file/b' not found!"});
    // The data folder was dealt with first, so its path is already completed when the backup
    // folder stops the start.
    EXPECT_EQ(settings().DATAPATH, home() + "data/");
}

TEST_F(StartUpTest, WithoutASettingsFileTheEmptyDataFolderStopsTheStart) {
    // Hooks left empty must do no harm: StartUp runs here without any splash functions.
    StartUpHooks none;
    EXPECT_EQ(StartUp(t.ctx, {}, none), StartUpResult::Stopped);
    // The missing file alone does not stop the start. It is reported first, and then the data
    // folder, still empty, ends it with the second message.
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_NE(shown()[0].find("Tellaris.ini"), std::string::npos);
    EXPECT_EQ(shown()[1], "Directory '' not found!");
}

TEST(StartUpTexts, FollowTheLanguageWithGermanAsDL) {
    EXPECT_EQ(SettingsMarkerMessage("NL"), "Tellaris.ini niet gevonden!");
    EXPECT_EQ(SettingsMarkerMessage("FR"), "Tellaris.ini non trouvé ou endommagé");
    EXPECT_EQ(SettingsMarkerMessage("DL"), "Tellaris.ini nicht gefunden oder beschädigt");
    // "D" is not a known language code and falls back to English; German answers to "DL" only.
    EXPECT_EQ(SettingsMarkerMessage("D"), "Tellaris.ini not found!");
    EXPECT_EQ(DirectoryMessage("NL", "/d"), "Map '/d' niet gevonden of niet kunnen aanmaken!");
    EXPECT_EQ(DirectoryMessage("FR", "/d"), "Répertoire '/d' non trouvé!");
    EXPECT_EQ(DirectoryMessage("DL", "/d"), "Verzeichnis '/d' nicht gefunden!");
    EXPECT_EQ(DirectoryMessage("D", "/d"), "Directory '/d' not found!");
}

TEST_F(StartUpTest, LoadLocationsFillsTheListAndLeavesTheSocketsToTheRun) {
    // StartUp is not called here, so the settings are filled in by hand. Four connections are
    // allowed, yet no socket may exist after loading.
    t.ctx.settings.MAXCONNECTIONS = 4;
    t.ctx.settings.BACKUPDATAPATH = home() + "backup/";
    t.home.write("Orvelle.ini", "BREVANT\n[LOCATION]\nLOCATIONCODE = A1\n[LOCATION]\nLOCATIONCODE = B2\n");
    EXPECT_TRUE(LoadLocations(t.ctx));
    EXPECT_EQ(t.ctx.run.Ws.size(), 0);
    EXPECT_EQ(t.ctx.list.rowCount(), 2);
}

TEST_F(StartUpTest, LoadLocationsReportsABookWithoutMarker) {
    t.home.write("Orvelle.ini", "[LOCATION]\n");
    EXPECT_FALSE(LoadLocations(t.ctx));
    EXPECT_EQ(t.ctx.list.rowCount(), 0);
}

// A limit of open files that cannot hold MAXCONNECTIONS sockets beside a run's other files gives fewer
// connections, said once; where it holds them, or is not known, nothing changes.
TEST(ConnectionsTheFilesServe, AreFewerOnlyWhereTheLimitIsShort) {
    struct Case {
        int configured;
        OpenFileRoom room;
        int used;
        const char* message;
    };
    // The second number of the room and 16 more come off the limit: 64 - 10 - 16 = 38. For a limit
    // of 20 that falls below zero and 1 is used, as this function never goes lower;
    // OpenFilesServeNoRun reports that a run cannot work at all. 38 configured against 38 is an
    // exact fit without a message, and a limit of 0 stands for an unknown one.
    const Case cases[] = {
        {100,
         {64, 10},
         38,
         "The limit of open files (64) serves 38 connections at a time, not MAXCONNECTIONS 100: "
         "a run takes 38"},
        {100,
         {20, 10},
         1,
         "The limit of open files (20) serves 1 connection at a time, not MAXCONNECTIONS 100: "
         "a run takes 1"},
        {38, {64, 10}, 38, nullptr},
        {100, {1048576, 10}, 100, nullptr},
        {100, {0, 10}, 100, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room.limit);
        Settings settings;
        settings.MAXCONNECTIONS = c.configured;
        const auto message = TakeConnectionsTheFilesServe(settings, c.room);
        EXPECT_EQ(settings.MAXCONNECTIONS, c.used);
        // An absent message and an empty one compare equal here, so nullptr in the table means
        // nothing to say.
        EXPECT_EQ(message.value_or(""), c.message ? c.message : "");
    }
}

// A limit that leaves no connection beside the files of a run is said, with the limit a run needs.
TEST(OpenFilesServeNoRun, WhenNotOneConnectionFitsBesideTheFilesOfARun) {
    // The least limit is the second number plus 16 plus one connection: 9 + 16 + 1 = 26, so 25 is
    // refused and 26 passes. With 3 it is 20.
    const std::pair<OpenFileRoom, const char*> cases[] = {
        {{25, 9},
         "The limit of open files (25) cannot serve one connection and the files of a run: a run needs at least 26 "
         "(ulimit -n, prlimit --nofile or LimitNOFILE)"},
        {{8, 3},
         "The limit of open files (8) cannot serve one connection and the files of a run: a run needs at least 20 "
         "(ulimit -n, prlimit --nofile or LimitNOFILE)"},
        {{26, 9}, nullptr},
        {{0, 9}, nullptr},
    };
    for (const auto& [room, message] : cases) {
        SCOPED_TRACE(room.limit);
        EXPECT_EQ(OpenFilesServeNoRun(room).value_or(""), message ? message : "");
    }
}

// The saves get what the sockets and the run's other files leave, never fewer than a few.
TEST(SaveFilesOpenAtOnce, AreWhatTheLimitLeavesBesideTheConnections) {
    // Eight files are held back besides the sockets and the second number: 64 - 7 - 5 - 8 = 44.
    // With 41 connections the sum gives exactly 8, which is also the floor, so 100 connections
    // give 8 as well. An unknown limit, 0, sets no bound.
    EXPECT_EQ(SaveFilesOpenAtOnce(5, {64, 7}), 44u);
    EXPECT_EQ(SaveFilesOpenAtOnce(41, {64, 7}), 8u);
    EXPECT_EQ(SaveFilesOpenAtOnce(100, {64, 7}), 8u);
    EXPECT_EQ(SaveFilesOpenAtOnce(100, {0, 7}), std::numeric_limits<std::size_t>::max());
}

}  // namespace
}  // namespace tellaris
