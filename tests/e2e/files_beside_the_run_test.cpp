#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "datafiles/last_calls.h"
#include "fakes/more/smtp_sink.h"
#include "fleet_fixture.h"

namespace tellaris::test {
namespace {

// Anyone who can write the program folder can put a FIFO or a link to an endless device under the name
// of a record or a note. Neither hangs or aborts --status, its mail or a run: each is named, and the
// program's own records and notes replace them.
class FilesBesideTheRun : public FleetRun {};

TEST_F(FilesBesideTheRun, AFifoOrADeviceAsARecordNeitherHangsNorStopsTheStatusOrTheRun) {
    startFleet(2);
    const std::string folder = home.folder();
    std::filesystem::create_directories(LastCallsFolder(folder));
    ASSERT_EQ(::mkfifo(LastCallsPath(folder, "101").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((LastCallsFolder(folder) + "late-mailed.101").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", LastCallsPath(folder, "102"));

    const ProgramResult status =
        RunProgram(TELLARIS_CLI, {"--status"}, {{"TELLARIS_HOME", home.path().string()}}, output.path().string(), 30);
    EXPECT_NE(status.exitCode, -1) << "ended by itself";
    for (const char* code : {"101", "102"}) {
        EXPECT_TRUE(Contains(status.out, "the record of the last calls " + LastCallsPath(folder, code) +
                                             " cannot be read: not a regular file"))
            << status.out << status.err;
    }

    // A note that is no file is no note: the late location is mailed, and its note replaces the FIFO.
    SmtpSink sink;
    setting("SMTPSERVER", sink.server());
    setting("STATUSMAILTO", "office@example.org");
    setting("STATUSMAILFROM", "tellaris@example.org");
    const ProgramResult mailed = RunProgram(TELLARIS_CLI, {"--status", "--mail"},
                                            {{"TELLARIS_HOME", home.path().string()}}, output.path().string(), 30);
    EXPECT_NE(mailed.exitCode, -1) << "ended by itself";
    EXPECT_EQ(sink.mails().size(), 1u) << mailed.out << mailed.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(LastCallsFolder(folder) + "late-mailed.101"));

    const ProgramResult run = runCli({"/A"});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    for (const char* code : {"101", "102"}) {
        const LastCallsRead record = ReadLastCalls(RealFiles(), LastCallsPath(folder, code));
        ASSERT_TRUE(record.record) << record.problem;
        EXPECT_TRUE(record.record->attemptOk);
    }
}

}  // namespace
}  // namespace tellaris::test
