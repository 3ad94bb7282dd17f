#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fakes/more/run_program.h"
#include "fakes/fake_platform.h"
#include "fleet_fixture.h"

namespace tellaris {
namespace {

namespace fs = std::filesystem;

// The two locations have AUTOSTART and AUTOSELECT set opposite ways, so the marks in the list tell
// which of the two a run with /A goes by: North Gate is marked, so it is AUTOSTART.
constexpr const char* Book =
    "BREVANT\n"
    "[LOCATION]\nLOCATIONCODE = NOR1\nNAME = North Gate\nPLACE = Harbour\nAUTOSTART = 1\nAUTOSELECT = 0\n"
    "[LOCATION]\nLOCATIONCODE = EAS2\nNAME = East Bridge\nPLACE = Old Town\nAUTOSTART = 0\nAUTOSELECT = 1\n";

class CliStartUp : public ::testing::Test {
protected:
    test::ProgramResult Run(const std::string& settings, const std::string& book, const char* argument) {
        home.write("Tellaris.ini", settings);
        home.write("Orvelle.ini", book);
        return test::RunProgram(TELLARIS_CLI, {argument}, {{"TELLARIS_HOME", home.path().string()}},
                                output.path().string());
    }

    test::TempDir home;
    test::TempDir output;
};

TEST_F(CliStartUp, AGoodSetupListsTheLocationsWithTheirPreChecks) {
    const auto r = Run("[TELLARIS]\nDATAPATH = data/\nBACKUPDATAPATH = backup/\n", Book, "/A");
    // Neither location has an address to call.
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(r.err, "No location selected!\n");
    EXPECT_NE(r.out.find("\n[x] North Gate Harbour [NOR1]\n[ ] East Bridge Old Town [EAS2]\n"), std::string::npos)
        << r.out;
    EXPECT_TRUE(fs::is_directory(home.path() / "data"));
    EXPECT_TRUE(fs::is_directory(home.path() / "backup" / "NOR1"));
    EXPECT_TRUE(fs::is_directory(home.path() / "backup" / "EAS2"));
}

// The settings themselves are right; without the [TELLARIS] line the file counts as not found, and
// its DATAPATH is not acted on.
TEST_F(CliStartUp, ASettingsFileWithoutMarkerStopsTheStart) {
    const auto r = Run("DATAPATH = data/\nBACKUPDATAPATH = backup/\n", Book, "/A");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "Tellaris.ini not found!\n");
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(home.path() / "data"));
}

TEST_F(CliStartUp, ADataFolderThatCannotBeMadeStopsTheStart) {
    // A regular file in the path keeps the folder from being made even for root, which file
    // permissions would not.
    home.write("blocked", "a file, not a folder");
    const auto r = Run("[TELLARIS]\nDATAPATH = blocked/data\nBACKUPDATAPATH = backup/\n", Book, "/A");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "Directory 'blocked/data' not found!\n");
    EXPECT_EQ(r.out, "");
}

TEST_F(CliStartUp, ABookWithoutMarkerStopsTheStartWithBothMessages) {
    const auto r = Run("[TELLARIS]\nDATAPATH = data/\nBACKUPDATAPATH = backup/\n", "[LOCATION]\nNAME = x\n", "/A");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "Orvelle.ini not found!\nNo file found or error in file! (Harvix.ini)\n");
}

// One message for one fault: the folders that are then not set are no second one, and the A switch
// does not keep the cause silent.
TEST_F(CliStartUp, WithoutASettingsFileTheOneMessageNamesIt) {
    for (const char* argument : {"/A", "--status"}) {
        const auto r = test::RunProgram(TELLARIS_CLI, {argument}, {{"TELLARIS_HOME", home.path().string()}},
                                        output.path().string());
        EXPECT_EQ(r.exitCode, 2) << argument;
        EXPECT_EQ(r.err, "Tellaris.ini cannot be read: " + (home.path() / "Tellaris.ini").string() +
                             ": No such file or directory\n")
            << argument;
        EXPECT_EQ(r.out, "") << argument;
        EXPECT_FALSE(fs::exists(home.path() / "Quillon.log")) << argument;
    }
}

// Under faketime at a ten-thousandth of the clock's speed every sleep lasts ten thousand times longer:
// the start-up wait of a run would outlast the test's bound by hours. The commands that show no splash
// enter no wait and end by themselves as always.
TEST_F(CliStartUp, TheStatusTheCheckAndTheVersionEnterNoStartUpWait) {
    home.write("Tellaris.ini", "[TELLARIS]\nDATAPATH = data/\nBACKUPDATAPATH = backup/\n");
    home.write("Orvelle.ini", Book);
    auto variables = test::UnderFakeTime("+0 x0.0001");
    variables["TELLARIS_HOME"] = home.path().string();
    const std::pair<const char*, const char*> cases[] = {
        {"--status", "\n1 of 1 location with AUTOSTART 1 is late, with nothing from yesterday or later:\n"},
        {"--check", " in Tellaris.ini and Orvelle.ini (2 locations)\n"},
        {"--version", "tellaris-cli 1."},
    };
    for (const auto& [argument, said] : cases) {
        const auto r = test::RunProgram(TELLARIS_CLI, {argument}, variables, output.path().string(), 60);
        EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 1) << argument << ": " << r.exitCode << r.out << r.err;
        EXPECT_NE(r.out.find(said), std::string::npos) << argument << ": " << r.out << r.err;
    }
}

// With a good program folder set, none of these may read, make or call anything.
TEST_F(CliStartUp, HelpVersionAndARefusedWordEndBeforeAnythingIsRead) {
    struct Case {
        const char* argument;
        int exitCode;
        std::string out;
        std::string err;
    };
    const Case cases[] = {
        {"--help", 0, "Usage: tellaris-cli [/A] [/S] [/TDO] [/E]", ""},
        {"-h", 0, "Usage: tellaris-cli [/A] [/S] [/TDO] [/E]", ""},
        {"--version", 0, "tellaris-cli 1.", ""},
        {"--stauts", 2, "", "tellaris-cli: --stauts: did you mean --status?\n"},
        // The one-dash slip that used to start a full collection.
        {"-status", 2, "", "tellaris-cli: -status: did you mean --status?\n"},
        {"--reach", 2, "", "tellaris-cli: --reach goes with --check\n"},
    };
    for (const Case& c : cases) {
        const auto r = Run("[TELLARIS]\nDATAPATH = data/\nBACKUPDATAPATH = backup/\n", Book, c.argument);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.argument;
        EXPECT_EQ(r.out.rfind(c.out, 0), 0u) << c.argument << ": " << r.out;
        EXPECT_EQ(r.err, c.err) << c.argument;
        EXPECT_FALSE(fs::exists(home.path() / "data")) << c.argument;
        EXPECT_FALSE(fs::exists(home.path() / "Quillon.log")) << c.argument;
    }
}

}  // namespace
}  // namespace tellaris
