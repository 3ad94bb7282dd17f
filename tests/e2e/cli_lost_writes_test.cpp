// What tellaris-cli cannot write is never quiet: a session log on a full device, a record of the last
// calls with a folder in its place and standard output on a full device each make a line on standard
// error and exit status 1, while the collection itself goes on. The log's trim keeps every line of the
// run it closes. And on the journal's stream the lines of a bad night carry the warning priority.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "datafiles/last_calls.h"
#include "fakes/more/run_program.h"
#include "fleet_fixture.h"

namespace tellaris::test {
namespace {

namespace fs = std::filesystem;

// Both locations delivered: the run went on whatever it could not write.
void ExpectBothDelivered(const ProgramResult& r) {
    const auto table = FinalTable(r.out);
    ASSERT_EQ(table.size(), 2u) << r.out;
    EXPECT_EQ(table[0]["Total OK"], "OK") << r.out;
    EXPECT_EQ(table[1]["Total OK"], "OK") << r.out;
}

TEST_F(FleetRun, ASessionLogOnAFullDeviceIsOneLineOnStandardErrorAndAFailedRun) {
    startFleet(2);
    fs::create_symlink("/dev/full", home.path() / "Quillon.log");
    const ProgramResult r = runCli();
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    ExpectBothDelivered(r);
    EXPECT_EQ(r.err,
              "The session log " + home.folder() + "Quillon.log could not be written: No space left on device\n");
    EXPECT_EQ(files("data").size(), 12u);
}

TEST_F(FleetRun, ARecordThatCannotBeSavedIsALineOnStandardErrorAndAFailedRun) {
    startFleet(2);
    const std::string record = LastCallsPath(home.folder(), "102");
    fs::create_directories(record);  // a folder where the record belongs
    const ProgramResult r = runCli();
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    ExpectBothDelivered(r);
    const std::string line = "the record of the last calls " + record + " could not be saved: Is a directory";
    EXPECT_EQ(Count(r.err, line + "\n"), 1) << r.err;
    EXPECT_EQ(Count(r.err, "\n"), 1) << r.err;
    EXPECT_LT(log().find(line), log().rfind("Session closed!")) << log();
    const LastCallsRead first = ReadLastCalls(RealFiles(), LastCallsPath(home.folder(), "101"));
    EXPECT_TRUE(first.record && first.record->attemptOk) << first.problem;
}

// Output the device refuses: the command's own outcome, but never better than failed.
TEST_F(FleetRun, StandardOutputOnAFullDeviceIsALineOnStandardErrorAndAFailedExit) {
    startFleet(2);
    const struct {
        std::string arguments;
        int exitCode;  // written to a file
    } cases[] = {
        {"", 0},  // the run collects all the same
        {"--check", 0},
        {"--version", 0},
        {"--status", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const std::vector<std::string> arguments =
            c.arguments.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.arguments};
        const ProgramResult written = runCli(arguments);
        EXPECT_EQ(written.exitCode, c.exitCode) << written.out << written.err;
        fs::remove_all(home.path() / "data");
        const ProgramResult r = RunProgram("/bin/sh", {"-c", "exec \"$0\" $1 >/dev/full", TELLARIS_CLI, c.arguments},
                                           cliEnvironment(), output.path().string(), 120);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_EQ(r.err, written.err + "Standard output could not be written: No space left on device\n");
        if (c.arguments.empty()) {
            EXPECT_EQ(files("data").size(), 12u);
        }
    }
}

// A run that writes more than the 5000 characters the log's trim keeps loses none of its own lines:
// the trim drops only the older lines before it.
TEST_F(FleetRun, TheLogsTrimAtTheRunsEndKeepsEveryLineOfTheRun) {
    constexpr int Loggers = 24;
    std::string scenario = R"({"loggers": [)";
    for (int k = 1; k <= Loggers; ++k) scenario += std::string(k > 1 ? ", " : "") + R"({"refuse": true})";
    startFleet(Loggers, scenario + "]}");
    setting("REDIAL", "2");                       // the failure lines of the last round
    bookValue(0, "NAME", std::string(400, 'N'));  // long ones
    const std::string older = "an older run's line" + std::string(79, '.') + "\r\n";
    std::string before;
    for (int i = 0; i < 20; ++i) before += older;  // 2000 bytes, well before the 5000th character
    home.write("Quillon.log", before);
    const ProgramResult r = runCli();
    EXPECT_EQ(r.exitCode, 1) << r.err;

    const std::string text = log();
    ASSERT_GT(before.size() + text.size(), 10001u) << "the trim cut: " << text;
    EXPECT_TRUE(text.starts_with("-   Logfile Tellaris Date: ")) << text.substr(0, 200);
    EXPECT_FALSE(Contains(text, older));
    EXPECT_EQ(Count(text, " Connection with corvexlogger failed (IP)! (2)\r\n"), Loggers) << text;
    EXPECT_TRUE(text.ends_with("\r\n\r\n\r\n\r\n")) << "the one CR LF the trim adds";
}

// Both streams go to one file, as systemd gives a service one journal stream; JOURNAL_STREAM names
// that file, or another. A refused logger, whose analysis report cannot be mailed, beside a sound one;
// then the status the next morning.
TEST_F(FleetRun, OnTheJournalsStreamTheLinesOfFailuresCarryTheWarningPriority) {
    startFleet(2, R"({"loggers": [{}, {"refuse": true}]})");
    setting("RXTIMEOUT", "2");
    setting("REDIAL", "2");                // the report counts the failure of the last round, not of the first
    setting("SMTPSERVER", "127.0.0.1:1");  // nothing listens: the mail fails at once
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"ANALYSEMAIL", "1"}, {"MFROM", "reports@example.org"}, {"MTO1", "watch@example.org"}, {"MTYPE1", "1"}})
        bookValue(2, key, value);
    const std::string journal = output.folder() + "journal.txt";
    WriteFile(journal, "");
    struct stat st {};
    ASSERT_EQ(::stat(journal.c_str(), &st), 0);
    const std::string stream = std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named);
        std::map<std::string, std::string> variables = cliEnvironment();
        variables["JOURNAL_STREAM"] = named ? stream : "1:1";
        const ProgramResult r = RunProgram("/bin/sh", {"-c", "exec \"$0\" >\"$1\" 2>&1", TELLARIS_CLI, journal},
                                           variables, output.path().string(), 120);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        const std::string text = ReadFile(journal);
        ASSERT_TRUE(Contains(text, "E-mail: [")) << text << log();
        int warnings = 0;
        for (const std::string& line : Lines(text)) {
            const bool warned = line.starts_with("<4>");
            warnings += warned;
            const bool failure = Contains(line, "[102]") || Contains(line, "E-mail: [") ||
                                 Contains(line, "locations called: 1 OK, 1 failed");
            EXPECT_EQ(warned, named && failure) << line;
            EXPECT_FALSE(line.starts_with("<") && !warned) << line;
        }
        // Its outcome line in each of the two rounds, its table row, the summary, its closing line and the mail's.
        EXPECT_EQ(warnings, named ? 6 : 0) << text;

        // The morning's status: the late location's line, the count of the late ones and their names.
        const ProgramResult status =
            RunProgram("/bin/sh", {"-c", "exec \"$0\" --status >\"$1\" 2>&1", TELLARIS_CLI, journal}, variables,
                       output.path().string(), 120);
        EXPECT_EQ(status.exitCode, 1);
        const std::vector<std::string> lines = Lines(ReadFile(journal));
        ASSERT_EQ(lines.size(), 5u) << ReadFile(journal);
        const std::string mark = named ? "<4>" : "";
        EXPECT_TRUE(lines[0].starts_with("Delivery history on ")) << lines[0];
        EXPECT_TRUE(lines[1].starts_with(mark + "location 2 (")) << lines[1];
        EXPECT_TRUE(lines[2].starts_with("location 1 (")) << lines[2];
        EXPECT_TRUE(lines[3].starts_with(mark + "1 of 2 locations with AUTOSTART 1 is late")) << lines[3];
        EXPECT_EQ(lines[4], mark + "  location 2 (Simulated logger 2 [102])") << lines[4];
    }
}

}  // namespace
}  // namespace tellaris::test
