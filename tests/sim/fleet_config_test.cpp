/*
 * Checks the two text files that let the program talk to a simulated fleet, a location book and a
 * settings file. TwoLoggers supplies the same fleet to the tests, so a change there alters the
 * expected texts as well. The text functions are compared with literals first, and the writing
 * test then uses them as its reference for the files on disk.
 */
#include "fleet_config.h"

#include <gtest/gtest.h>

#include "fakes/fake_platform.h"

namespace tellaris::test {
namespace {

// The loggers differ in number, code and port, so a value taken from the wrong logger shows in the
// book. Only the second has a delay, and the expected RXTIMEOUT of the settings depends on it.
std::vector<sim::LoggerConfig> TwoLoggers() {
    std::vector<sim::LoggerConfig> fleet(2);
    fleet[0].number = 1;
    fleet[0].code = 101;
    fleet[0].port = 40001;
    fleet[1].number = 2;
    fleet[1].code = 7;
    fleet[1].port = 40002;
    fleet[1].faults.delayMs = 4500;
    return fleet;
}

TEST(FleetConfigTest, BookHasOneLocationPerLogger) {
    const std::string expected =
        "BREVANT location book for a simulated fleet (tellaris-sim)\n"
        "[LOCATION]\nLOCATIONCODE=101\nNAME=Simulated logger 1\nPLACE=127.0.0.1:40001\nIPNUMBER=127.0.0.1\n"
        "PORTNUMBER=40001\nCONNECTIONTYPE=3\nAUTOSTART=1\nAUTOSELECT=1\nTIMESYNC=1\nMAFILE=1\nCSVFILE=1\n"
        "[LOCATION]\nLOCATIONCODE=7\nNAME=Simulated logger 2\nPLACE=127.0.0.1:40002\nIPNUMBER=127.0.0.1\n"
        "PORTNUMBER=40002\nCONNECTIONTYPE=3\nAUTOSTART=1\nAUTOSELECT=1\nTIMESYNC=1\nMAFILE=1\nCSVFILE=1\n";
    EXPECT_EQ(sim::FleetBookText(TwoLoggers()), expected);
}

TEST(FleetConfigTest, SettingsNameTheFoldersAndAllowForTheSlowestReply) {
    const std::string expected =
        "TELLARIS settings for a simulated fleet of 2 loggers (tellaris-sim)\n"
        "[SETTINGS]\nDATAPATH=/x/Fleet/data/\nBACKUPDATAPATH=/x/Fleet/backup/\nREDIAL=2\nRXTIMEOUT=8\n"
        "MAXCONNECTIONS=2\nLANGUAGE=EN\n";
    // The folder comes without a trailing slash; the expected paths add data/ and backup/, each
    // ending in one.
    EXPECT_EQ(sim::FleetSettingsText("/x/Fleet", TwoLoggers()), expected);
}

TEST(FleetConfigTest, WritesBothFilesAndTheFolders) {
    TempDir dir;
    // The test does not create this folder, so WriteFleetConfig has to make it before it can write
    // the files.
    const std::string folder = (dir.path() / "fleet").string();
    sim::WriteFleetConfig(folder, TwoLoggers());
    EXPECT_EQ(dir.read("fleet/Orvelle.ini"), sim::FleetBookText(TwoLoggers()));
    EXPECT_EQ(dir.read("fleet/Tellaris.ini"), sim::FleetSettingsText(folder, TwoLoggers()));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "fleet/data"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "fleet/backup"));
}

TEST(FleetConfigTest, FolderThatTheSettingsCannotHoldIsRefused) {
    TempDir dir;
    EXPECT_THROW(sim::WriteFleetConfig((dir.path() / "a{b").string(), TwoLoggers()), std::runtime_error);
    EXPECT_THROW(sim::WriteFleetConfig((dir.path() / "[x]").string(), TwoLoggers()), std::runtime_error);
    // Refusal must come before anything is created, otherwise a rejected name would leave an empty
    // folder behind.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "a{b"));
}

}  // namespace
}  // namespace tellaris::test
