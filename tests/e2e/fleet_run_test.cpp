/*
 * Runs the program against simulated loggers and checks what it leaves behind: exit code, final
 * table, log, day files and mails. The tests start the fleet first, then change the ini files,
 * run, and only then read the results. Faults of a single logger are rows of a table that one
 * parameterized test walks through, with a sound second logger beside the faulty one to show that
 * the damage stays in its own session. Where a location must not be called at all, the simulator's
 * own count of served connections confirms it, and for mails an SmtpSink takes the place of the
 * server.
 */
#include <gtest/gtest.h>

#include "fakes/more/smtp_sink.h"
#include "fleet_fixture.h"

namespace tellaris::test {
namespace {

TEST_F(FleetRun, CleanFleetDownloadsEveryLoggerAndWritesEveryDaysFiles) {
    startFleet(3, "", {"--memsize", "65535"});
    // Fewer connections than loggers, so the three cannot all be served at once.
    setting("MAXCONNECTIONS", "2");
    const ProgramResult r = runCli();
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.err, "");

    const auto table = FinalTable(r.out);
    ASSERT_EQ(table.size(), 3u) << r.out;
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        // Row k - 1 belongs to logger k, whose code is 100 + k: the first row is 101.
        const CliRow& row = table[k - 1];
        const std::string code = std::to_string(100 + k);
        EXPECT_TRUE(row.checked);
        EXPECT_EQ(row["Connect"], "OK");
        EXPECT_EQ(row["Loc.Code"], code);
        EXPECT_EQ(row["Date/Time"], FleetClockText());
        EXPECT_EQ(row["Set D/T"], "OK");
        EXPECT_EQ(row["MemSize"], "65535");
        // One more than MemSize here, whereas the fleet with 8192 in RepliesInPieces expects a
        // BufCnt of 8192 as well. The two columns are therefore checked separately.
        EXPECT_EQ(row["BufCnt"], "65536");
        EXPECT_EQ(row["DF"], "3");
        EXPECT_EQ(row["MA"], "3");
        EXPECT_EQ(row["Total OK"], "OK");
        // Built in the order files() sorts: DF before MA, and the oldest day first because YYMMDD
        // sorts by date. With a fleet's today of 10-03-2026 the list starts DF260308.101,
        // DF260309.101, DF260310.101.
        std::vector<std::string> expected;
        for (const char* kind : {"DF", "MA"})
            for (int before : {2, 1, 0}) expected.push_back(kind + FleetFileDay(before) + "." + code);
        EXPECT_EQ(files("backup/" + code), expected);
    }
    // Three loggers, three days and two kinds make 18.
    EXPECT_EQ(files("data").size(), 18u);  // CSVFILE 1: the DF files too
    EXPECT_TRUE(
        Contains(r.out, "Simulated logger 2 127.0.0.1:" + std::to_string(sim->port(2)) + " [102]: OK (Connect OK"));
    // The text stops before the seconds, so a run of any length under a minute matches.
    EXPECT_TRUE(Contains(r.out, "\nTotal time: 00:00:"));

    const std::string text = log();
    // rfind from position 0 can match only at the very start, so the heading must be the first
    // thing in the log.
    EXPECT_EQ(text.rfind("-   Logfile Tellaris Date: ", 0), 0u) << text;
    for (const char* line : {"-   AutoStart = ON\r\n", "-   Total locations on list : 3\r\n",
                             "-   Number of locations to call : 3\r\n", "-   Number of Max connections : 2\r\n",
                             "   Start application\r\n", "   Session closed!\r\n", "Total access time: 00:00:"})
        EXPECT_TRUE(Contains(text, line)) << line;
    EXPECT_FALSE(Contains(text, "Only Counts from of Today"));
}

TEST_F(FleetRun, CountsOfTodayGiveOneDfAndOneMaFilePerLogger) {
    startFleet(2);
    const ProgramResult r = runCli({"/TDO"});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const auto table = FinalTable(r.out);
    ASSERT_EQ(table.size(), 2u) << r.out;
    for (const CliRow& row : table) {
        EXPECT_EQ(row["Set D/T"], "nvt");                        // the clock is not set with TDO
        // That is 1540, and it depends on fullToday being left on: otherwise the loggers' today
        // would end at the fleet's clock, 12:00, and hold fewer quarters.
        EXPECT_EQ(row["BufCnt"], std::to_string(16 * 96 + 4));  // a whole day in quarters
        EXPECT_EQ(row["DF"], "1");
        EXPECT_EQ(row["MA"], "1");
        EXPECT_EQ(row["Total OK"], "OK");
    }
    for (const char* code : {"101", "102"}) {
        const auto names = files(std::string("backup/") + code);
        ASSERT_EQ(names.size(), 2u);
        // The sorted list puts DF first. Two letters and six digits of date fill positions 0 to 7,
        // so the rest from 8 on is the dot and the location code.
        EXPECT_EQ(names[0].substr(0, 2), "DF");
        EXPECT_EQ(names[1].substr(0, 2), "MA");
        EXPECT_EQ(names[0].substr(8), std::string(".") + code);
    }
    EXPECT_TRUE(Contains(log(), "-   Only Counts from of Today (TDO)\r\n"));
}

TEST_F(FleetRun, TimeSyncSetsOnlyTheClocksThatAskForIt) {
    startFleet(2);
    // Only location 2 is changed; location 1 keeps the value the simulator wrote, which has its
    // clock set.
    bookValue(2, "TIMESYNC", "0");
    const ProgramResult r = runCli();
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const auto table = FinalTable(r.out);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0]["Set D/T"], "OK");
    EXPECT_EQ(table[1]["Set D/T"], "nvt");
    // The loggers' clock is read before it is set.
    EXPECT_EQ(table[0]["Date/Time"], FleetClockText());
    // The run's clock is a day ahead of the fleet's, so a clock read after being set would show
    // another day than this one.
    EXPECT_EQ(table[1]["Date/Time"], FleetClockText());
}

// One fault and the marks it must leave in the table. expected needs an entry for "Total OK" in
// every scenario, because the test derives the exit code from it with at(), which throws when the
// key is missing.
struct FaultScenario {
    const char* name;
    // Bare members without braces, since the test puts them inside the object of logger 1.
    std::string logger1;  // the scenario keys of logger 1; logger 2 is sound
    // True runs the program with /TDO, which the scenarios about today's size need.
    bool today;
    std::map<std::string, std::string> expected;  // captions of row 1 and their texts
};

// The date a faulty logger keeps after its clock is set: never the computer's, or setting it would succeed.
const std::chrono::year_month_day WrongDate = AwayFromComputersDate(
    std::chrono::year_month_day(std::chrono::year(2020), std::chrono::January, std::chrono::day(1)));

const FaultScenario FaultScenarios[] = {
    {"Refused", R"("refuse": true)", false, {{"Connect", "-"}, {"Total OK", "-"}}},
    {"SilentClock", R"("silent": ["ReadClock"])", false, {{"Loc.Code", "101"}, {"Date/Time", "??"}, {"Total OK", "-"}}},
    {"DamagedClock", R"("damage_check": ["ReadClock"])", false, {{"Date/Time", "?"}, {"Total OK", "-"}}},
    {"DamagedTwiceThenSound",
     R"("damage_check": ["ReadMemory", "ReadClock"], "damage_times": 2)",
     false,
     {{"Loc.Code", "101"}, {"MemSize", "8192"}, {"DF", "3"}, {"Total OK", "OK"}}},
    {"RecordRunsPastTheEndOfMemory", R"("wrap": true)", false, {{"DF", "3"}, {"MA", "3"}, {"Total OK", "OK"}}},
    {"RepliesInPieces", R"("split": 4, "split_gap_ms": 5)", false, {{"BufCnt", "8192"}, {"Total OK", "OK"}}},
    {"SurplusByte", R"("surplus_byte": true)", false, {{"Connect", "-"}, {"Loc.Code", "-"}, {"Total OK", "-"}}},
    {"SlowReplies", R"("delay_ms": 300)", false, {{"MemSize", "8192"}, {"Total OK", "OK"}}},
    {"NoAcknowledge", R"("no_ack": true)", false, {{"Set D/T", "OK"}, {"MemSize", "-"}, {"Total OK", "-"}}},
    {"WrongDateAfterSetting",
     R"("wrong_date": ")" + IsoDay(WrongDate) + "\"",
     false,
     {{"Date/Time", ListDate(WrongDate) + "  12:00"}, {"Set D/T", "OK"}, {"MemSize", ""}, {"Total OK", "-"}}},
    {"ClosesAfterTheLocationCode",
     R"("close_after": "ReadMemory")",
     false,
     {{"Loc.Code", "101"}, {"Date/Time", "-"}, {"Total OK", "-"}}},
    {"TodaySizeThatDoesNotFit", R"("today_count": 10)", true, {{"BufCnt", "[S10]"}, {"Total OK", "-"}}},
    {"TodaySizeWithoutInterval", R"("today_interval_zero": true)", true, {{"BufCnt", "-"}, {"Total OK", "-"}}},
};

// GoogleTest finds this by the argument's namespace and uses it to print the parameter; without it
// a failure would show the raw bytes of the struct.
void PrintTo(const FaultScenario& s, std::ostream* os) { *os << s.name; }

// FleetRun already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class FleetFault : public FleetRun, public ::testing::WithParamInterface<FaultScenario> {};

TEST_P(FleetFault, FailsOrRecoversThatSessionOnlyWithItsMarks) {
    const FaultScenario& s = GetParam();
    // For Refused this gives {"loggers": [{"refuse": true}, {}]}, where the empty object is the
    // sound logger 2.
    startFleet(2, std::string(R"({"loggers": [{)") + s.logger1 + "}, {}]}");
    const ProgramResult r = runCli(s.today ? std::vector<std::string>{"/TDO"} : std::vector<std::string>{});
    const auto table = FinalTable(r.out);
    ASSERT_EQ(table.size(), 2u) << r.out << r.err;
    // A missing column also reads as empty, so an expected "" holds for a blank cell and for an
    // absent caption alike.
    for (const auto& [caption, text] : s.expected) EXPECT_EQ(table[0][caption], text) << caption << "\n" << r.out;
    EXPECT_EQ(table[1]["Total OK"], "OK");
    // Logger 2 has to succeed in every scenario, so logger 1 alone decides: 0 if it recovers, 1 if
    // it does not.
    EXPECT_EQ(r.exitCode, s.expected.at("Total OK") == "OK" ? 0 : 1);
    // A failed logger is no error of the run itself, so the log closes with the normal line, once.
    EXPECT_EQ(Count(log(), "   Session closed!\r\n"), 1);
    EXPECT_FALSE(Contains(log(), "Session closed with errors!"));
}

INSTANTIATE_TEST_SUITE_P(Simulator, FleetFault, ::testing::ValuesIn(FaultScenarios),
                         [](const ::testing::TestParamInfo<FaultScenario>& tested) {
                             // The name becomes the last part of the test's name, as in
                             // Simulator/FleetFault.../Refused. It has to be unique and made of
                             // letters, digits or underscores.
                             return std::string(tested.param.name);
                         });

TEST_F(FleetRun, SecondRoundWritesTheFailureLinesAndMailsTheAnalysisReport) {
    // Must exist before its address goes into the ini file, and must live until the run has ended.
    SmtpSink smtp;
    startFleet(2, R"({"loggers": [{"silent": ["ReadClock"]}, {}]})");
    // Allows more than the single round startFleet sets, so that a second failure can occur.
    // Logger 1 never answers ReadClock, so repeating the call does not help it.
    setting("REDIAL", "3");
    setting("SMTPSERVER", smtp.server());
    for (const auto& [key, value] : std::map<std::string, std::string>{{"ANALYSEMAIL", "1"},
                                                                       {"MFROM", "tellaris@example.org"},
                                                                       {"MTO1", "office@example.org"},
                                                                       {"MTYPE1", "1"},
                                                                       {"MSUBJECT", "Analysis"}})
        bookValue(1, key, value);
    const ProgramResult r = runCli();
    EXPECT_EQ(r.exitCode, 1);
    const auto table = FinalTable(r.out);
    ASSERT_EQ(table.size(), 2u) << r.out;
    EXPECT_EQ(table[0]["Total OK"], "FAILED");
    EXPECT_EQ(Count(r.out, "Simulated logger 1 127.0.0.1:" + std::to_string(sim->port(1)) + " [101]: -"), 2);
    const std::string text = log();
    EXPECT_EQ(Count(text, "   Simulated logger 1 - 101 Receiving date/time failed! (2)\r\n"), 1) << text;
    // The failure line belongs to round 2 alone: neither the first failure nor a third one may be
    // logged this way.
    EXPECT_FALSE(Contains(text, "failed! (1)"));
    EXPECT_FALSE(Contains(text, "failed! (3)"));
    EXPECT_EQ(Count(text, "Analyse file send to office@example.org for location Simulated logger 1"), 1);
    // Only the report of round 2 had an entry that makes it due.
    const auto mails = smtp.mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].subject, "Analysis");
    EXPECT_TRUE(Contains(mails[0].body, " Simulated logger 1 - 101 Receiving date/time failed! \r\n")) << mails[0].body;
    EXPECT_EQ(Count(mails[0].body, "This e-mail automatically generated by KELMAR Tellaris! Please do not reply!"), 1);
}

// Such a port used to end the whole night through the error exit.
TEST_F(FleetRun, APortThatIsNoPortLeavesItsLocationOutAndTheOthersAreCalled) {
    startFleet(3);
    setting("LANGUAGE", "NL");
    // The text abc cannot be read as a number, yet it has to reach the Port column unchanged.
    bookValue(2, "PORTNUMBER", "abc");
    const ProgramResult r = runCli();
    EXPECT_EQ(r.exitCode, 1) << "a location the book asks to call was not called";
    const auto table = FinalTable(r.out);
    ASSERT_EQ(table.size(), 3u) << r.out;
    // The row stays in the table but unchecked and without a result, which tells a location left
    // out from one that was called and failed.
    EXPECT_FALSE(table[1].checked);
    EXPECT_EQ(table[1]["Port"], "abc");
    EXPECT_EQ(table[1]["Total OK"], "");
    EXPECT_EQ(table[0]["Total OK"], "OK");
    EXPECT_EQ(table[2]["Total OK"], "OK");
    // Compared as a whole, so nothing else may appear on the error output.
    EXPECT_EQ(
        r.err,
        "Orvelle.ini location 2 (Simulated logger 2 [102]): PORTNUMBER value 'abc' is not a port from 1 to 65535: "
        "the location is not called\n");
    // The closing lines follow LANGUAGE; the check's message keeps its words.
    EXPECT_TRUE(Contains(r.out, "\n2 locaties gebeld: 2 OK, 0 mislukt\n")) << r.out;
    EXPECT_TRUE(Contains(log(), "   Session closed!\r\n"));
    EXPECT_FALSE(Contains(log(), "Session closed with errors"));
    // Loggers 1 and 3 account for one connection apiece. stop() comes last because the simulator
    // has to be running while the program calls.
    EXPECT_TRUE(Contains(sim->stop(), "served 2 connections"));
}

TEST_F(FleetRun, NegativeConnectionsAreTakenAsFiveAndTheRunEnds) {
    startFleet(2);
    setting("MAXCONNECTIONS", "-1");
    const ProgramResult r = runCli();
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const auto table = FinalTable(r.out);
    ASSERT_EQ(table.size(), 2u) << r.out;
    for (const CliRow& row : table) EXPECT_EQ(row["Total OK"], "OK");
    // The log gives the number in use, not the -1 of the ini file.
    EXPECT_TRUE(Contains(log(), "-   Number of Max connections : 5\r\n"));
}

TEST_F(FleetRun, ALocationWhoseCodeCannotNameAFolderIsLeftOutAndNothingIsMadeOutsideTheFolders) {
    startFleet(3);
    // Joined to backup or data, this code would lead to an ESCAPE2 folder directly in home, which
    // the exact listing of home below would show.
    bookValue(2, "LOCATIONCODE", "../ESCAPE2");
    const ProgramResult r = runCli();
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_TRUE(Contains(r.out, "[../ESCAPE2]: never called: Location code not usable as a folder name: ../ESCAPE2\n"))
        << r.out;
    const auto table = FinalTable(r.out);
    ASSERT_EQ(table.size(), 3u) << r.out;
    EXPECT_FALSE(table[1].checked);
    EXPECT_EQ(table[1]["Connect"], "");
    EXPECT_EQ(table[0]["Total OK"], "OK");
    EXPECT_EQ(table[2]["Total OK"], "OK");
    EXPECT_TRUE(Contains(sim->stop(), "served 2 connections")) << "location 2 is never called";
    // The empty name lists home itself, files and folders together. Any extra entry fails the
    // comparison.
    EXPECT_EQ(files(""), (std::vector<std::string>{"LastCalls", "Orvelle.ini", "Quillon.log", "Tellaris.ini",
                                                   "Tellaris.lock", "backup", "data"}));
    EXPECT_EQ(files("backup"), (std::vector<std::string>{"101", "103"}));
    EXPECT_EQ(files("LastCalls"), (std::vector<std::string>{"calls.101", "calls.103"}));
    for (const std::string& name : files("data")) EXPECT_NE(name.find('.'), std::string::npos) << name;
    EXPECT_EQ(files("data").size(), 12u);  // DF and MA files of three days for two loggers
}

TEST_F(FleetRun, NoLocationToCallSaysSoAndFails) {
    startFleet(1);
    // Location 0 switches off every location in the book, so the list is shown but has nothing to
    // call.
    bookValue(0, "AUTOSTART", "0");
    const ProgramResult r = runCli();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "No location selected!\n");
    const auto table = FinalTable(r.out);
    ASSERT_EQ(table.size(), 1u) << r.out;
    EXPECT_FALSE(table[0].checked);
    // Not even the heading that an ordinary run starts its log with.
    EXPECT_EQ(log(), "");
}

TEST_F(FleetRun, DataFilesOfTheLocationsThatEndedOkAreMailedWithE) {
    SmtpSink smtp;
    startFleet(2, R"({"loggers": [{}, {"refuse": true}]})");
    setting("SMTPSERVER", smtp.server());
    // Both locations get the mail keys, so logger 2 has no mail because its session was refused
    // and not because it lacks an address.
    for (const auto& [key, value] : std::map<std::string, std::string>{{"SENDMAIL", "1"},
                                                                       {"EFROM", "tellaris@example.org"},
                                                                       {"ETO", "client@example.org"},
                                                                       {"ESUBJECT", "Counts"}})
        bookValue(0, key, value);
    const ProgramResult r = runCli({"/E"});
    EXPECT_EQ(r.exitCode, 1);
    const auto mails = smtp.mails();
    ASSERT_EQ(mails.size(), 1u) << log();
    EXPECT_EQ(mails[0].subject, "Counts");
    EXPECT_EQ(mails[0].files.size(), 6u);  // three days of DF and MA files of logger 1
    // Checks the middle day by name; if the fleet's today is 10-03-2026, that is MA260309.101.
    EXPECT_EQ(mails[0].files.count("MA" + FleetFileDay(1) + ".101"), 1u);
    EXPECT_TRUE(Contains(log(), "6 File send to client@example.org from "));
}

}  // namespace
}  // namespace tellaris::test
