#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fakes/more/run_program.h"
#include "fakes/fake_platform.h"

namespace tellaris {
namespace {

namespace fs = std::filesystem;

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

TEST_F(CliStartUp, ASettingsFileWithoutMarkerStopsTheStart) {
    const auto r = Run("DATAPATH = data/\nBACKUPDATAPATH = backup/\n", Book, "/A");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "Tellaris.ini not found!\n");
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(home.path() / "data"));
}

TEST_F(CliStartUp, ADataFolderThatCannotBeMadeStopsTheStart) {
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

TEST_F(CliStartUp, WithoutASettingsFileEveryMessageEndsItsLine) {
    const auto r =
        test::RunProgram(TELLARIS_CLI, {"/A"}, {{"TELLARIS_HOME", home.path().string()}}, output.path().string());
    EXPECT_EQ(r.exitCode, 2);
    const std::string last = "Directory '' not found!\n";
    ASSERT_GE(r.err.size(), last.size()) << r.err;
    EXPECT_EQ(r.err.substr(r.err.size() - last.size()), last) << r.err;
    EXPECT_EQ(r.out, "");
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
