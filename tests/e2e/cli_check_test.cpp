/*
 * Runs tellaris-cli --check, with and without --reach, and compares its report with the fault each
 * test puts into the configuration, the environment or the program folder. The tests start a fleet
 * first, because that gives them the files to spoil and the simulator whose tally, returned by
 * sim->stop(), shows who was called. Exit status 0 stands for no problem and 1 for at least one.
 * Several texts tell what a run would do about the fault, so a change in how a run behaves needs
 * these texts changed as well.
 */
#include <gtest/gtest.h>

#include <regex>
#include <unistd.h>

#include "fleet_fixture.h"

namespace tellaris::test {
namespace {

TEST_F(FleetRun, CheckOfTheSimulatorsConfigurationFindsNothingAndMakesNothing) {
    startFleet(2);
    // Taken away first, so that its absence after the check shows that --check makes no folder.
    std::filesystem::remove_all(home.path() / "backup");
    const ProgramResult r = runCli({"--check"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.out,
              "No problems in Tellaris.ini and Orvelle.ini (2 locations)\n"
              "Mail time-outs: connect 15 s, each reply 30 s, whole mail 120 s\n");
    EXPECT_EQ(r.err, "");
    // Neither the backup folder nor the log may appear: a check leaves the program folder as it
    // found it.
    EXPECT_FALSE(std::filesystem::exists(home.path() / "backup"));
    EXPECT_FALSE(std::filesystem::exists(home.path() / "Quillon.log"));
    EXPECT_TRUE(Contains(sim->stop(), "served 0 connections")) << "nobody is called";
}

// A run takes the folder's lock and writes its log before it calls anybody. The folder is made read-only by
// a read-only bind mount in a mount namespace of the test's own, which holds for root as for any user.
TEST_F(FleetRun, CheckNamesAProgramFolderARunCannotWriteAsTheRunStopsOnIt) {
    startFleet(1);
    // Runs tellaris-cli with args while the program folder is read-only for that process alone.
    // Mounting needs root's rights, so any other user first gets a user namespace in which he is
    // mapped to root. The mounts go away with the namespace, which leaves the folder writable for
    // the test itself.
    const auto readOnly = [&](const std::vector<std::string>& args) {
        std::vector<std::string> command = ::geteuid() == 0
                                               ? std::vector<std::string>{"--mount"}
                                               : std::vector<std::string>{"--user", "--map-root-user", "--mount"};
        // "sh" becomes $0 and the folder $1; after the shift, "$@" is the program and its
        // arguments. Passing the folder as an argument keeps odd characters in its path out of the
        // script. The bind and the read-only remount are two steps, because a plain bind mount
        // takes over the flags of the mount below it.
        for (const std::string& word :
             {std::string("/bin/sh"), std::string("-c"),
              std::string(R"(mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && shift && exec "$@")"),
              std::string("sh"), home.path().string(), std::string(TELLARIS_CLI)})
            command.push_back(word);
        command.insert(command.end(), args.begin(), args.end());
        return RunProgram("/usr/bin/unshare", command, {{"TELLARIS_HOME", home.path().string()}},
                          output.path().string());
    };
    // The probe goes through the same unshare and mounts as the real calls, so a machine that
    // forbids them skips the test and does not fail it.
    if (readOnly({"--version"}).exitCode != 0) GTEST_SKIP() << "no mount namespace on this machine";

    const ProgramResult check = readOnly({"--check"});
    EXPECT_EQ(check.exitCode, 1) << check.out << check.err;
    EXPECT_TRUE(Contains(check.out, "program folder: '" + home.folder() + "': files cannot be written in " +
                                        home.path().string() +
                                        ": a run cannot take the lock Tellaris.lock or write the log Quillon.log, and "
                                        "stops with exit status 2 before calling any logger\n"))
        << check.out;
    // The same folder gives 1 from --check, which reports a problem, and 2 from a run, which
    // cannot start.
    const ProgramResult run = readOnly({"/A"});
    EXPECT_EQ(run.exitCode, 2) << run.out << run.err;
    EXPECT_TRUE(Contains(sim->stop(), "served 0 connections")) << "nobody is called";
}

TEST_F(FleetRun, CheckShowsTheMailTimeOutsTheEnvironmentSetsAndRefusesOnesARunIgnores) {
    startFleet(1);
    // One value of TELLARIS_MAIL_TIMEOUTS, with the exit status and the part of the output it must
    // lead to.
    struct Case {
        std::string value;
        int exitCode;
        std::string shown;
    };
    // "3,2,10" is taken in the order connect, reply, whole. "3,2" lacks the third number, so the
    // defaults 15, 30 and 120 are shown; "0,2,10" has a number below the lowest allowed, 1.
    const Case cases[] = {
        {"3,2,10", 0, "Mail time-outs: connect 3 s, each reply 2 s, whole mail 10 s (from TELLARIS_MAIL_TIMEOUTS)\n"},
        {"3,2", 1,
         "TELLARIS_MAIL_TIMEOUTS=3,2: not three whole numbers of seconds from 1 to 3600 (connect,reply,whole); a run "
         "uses the defaults\nMail time-outs: connect 15 s, each reply 30 s, whole mail 120 s\n"},
        {"0,2,10", 1, "TELLARIS_MAIL_TIMEOUTS=0,2,10: not three whole numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        environment["TELLARIS_MAIL_TIMEOUTS"] = c.value;
        const ProgramResult r = runCli({"--check"});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out << r.err;
        EXPECT_TRUE(Contains(r.out, c.shown)) << r.out;
    }
}

TEST_F(FleetRun, CheckListsEachFaultAndExitsOne) {
    startFleet(2);
    setting("MAXCONECTIONS", "4");
    bookValue(2, "PORTNUMBER", "");
    const ProgramResult r = runCli({"--check"});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_TRUE(Contains(
        r.out,
        "MAXCONECTIONS=4: unknown key, which a run ignores; probably MAXCONNECTIONS is meant, which line 7 sets\n"))
        << r.out;
    EXPECT_TRUE(Contains(
        r.out, ", location 2 (Simulated logger 2 [102]): PORTNUMBER=: no port: a run never calls the location\n"))
        << r.out;
    // The misspelt key and the empty port are counted together, though they are in different
    // files.
    EXPECT_TRUE(Contains(r.out, "\n2 problems in Tellaris.ini and Orvelle.ini (2 locations)\n")) << r.out;
}

TEST_F(FleetRun, CheckNamesALocationWhoseCodeCannotNameAFolderAndExitsOne) {
    startFleet(2);
    // Joined to the backup folder, this code would lead out of it to ESCAPE2 directly below home,
    // which is where the last line of the test looks.
    bookValue(2, "LOCATIONCODE", "../ESCAPE2");
    const ProgramResult r = runCli({"--check"});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_TRUE(Contains(r.out,
                         ", location 2 (Simulated logger 2 [../ESCAPE2]): LOCATIONCODE=../ESCAPE2: not usable as a "
                         "folder name: a run leaves the location unchecked and never calls it\n"))
        << r.out;
    EXPECT_TRUE(Contains(r.out, "\n1 problem in Tellaris.ini and Orvelle.ini (2 locations)\n")) << r.out;
    EXPECT_FALSE(std::filesystem::exists(home.path() / "ESCAPE2"));
}

TEST_F(FleetRun, CheckReachReadsEveryLoggerThatAnswersAndNamesTheOneDown) {
    // Only the middle logger refuses, so the check has to go on to the third after a failure.
    startFleet(3, R"({"loggers": [{}, {"refuse": true}, {}]})");
    const ProgramResult r = runCli({"--check", "--reach"});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    const std::string address = "127.0.0.1:";
    EXPECT_TRUE(Contains(
        r.out,
        "No problems in Tellaris.ini and Orvelle.ini (3 locations)\nMail time-outs: connect 15 s, each reply 30 s, "
        "whole mail 120 s\nCalling 3 locations with AUTOSTART 1:\n"))
        << r.out;
    for (int k : {1, 3}) {
        const std::string code = std::to_string(100 + k);
        // The expected text stops after the clock, because what follows depends on how far the
        // PC's time is from the logger's.
        const std::string line = "location " + std::to_string(k) + " (Simulated logger " + std::to_string(k) + " [" +
                                 code + "]) at 127.0.0.1:" + std::to_string(sim->port(k)) + ": answers as " + code +
                                 "; clock " + FleetClockText() + ", ";
        EXPECT_TRUE(Contains(r.out, line)) << line << "\n" << r.out;
    }
    EXPECT_TRUE(Contains(r.out, "location 2 (Simulated logger 2 [102]) at 127.0.0.1:" + std::to_string(sim->port(2)) +
                                    ": no answer: no connection"))
        << r.out;
    EXPECT_TRUE(Contains(r.out, "\n2 of 3 loggers answer with their own code\n")) << r.out;
    // Code and clock only: nothing downloaded, no clock set, no log written.
    const std::string served = sim->stop();
    // A run would have left a log and day files here.
    EXPECT_FALSE(std::filesystem::exists(home.path() / "Quillon.log"));
    EXPECT_EQ(files("backup/101"), std::vector<std::string>{});
    EXPECT_TRUE(Contains(served, "served 2 connections, 4 commands")) << served;
}

// A clock years off is told in days and hours; a logger that answers with damaged replies is not down.
TEST_F(FleetRun, CheckReachGivesAClockYearsOffInDaysAndNamesDamagedAnswers) {
    // Logger 1 is sound but has an old date; logger 2 damages its clock replies and logger 3 the
    // memory replies that the location code is read from.
    startFleet(3, R"({"loggers": [{"date": "2020-01-01"}, {"damage_check": ["ReadClock"]},
                                  {"damage_check": ["ReadMemory"]}]})");
    const ProgramResult r = runCli({"--check", "--reach"});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    // The number of days grows with the date of the test run, so only its form is matched; the
    // hours may be absent.
    const std::regex daysBehind(
        "\\(Simulated logger 1 \\[101\\]\\) at [^\\n]*: answers as 101; clock 01-01-2020  "
        "\\d\\d:\\d\\d, \\d+ days?( \\d{1,2} hours?)? behind the PC\\n");
    EXPECT_TRUE(std::regex_search(r.out, daysBehind)) << r.out;
    EXPECT_TRUE(Contains(r.out, ": answers as 102, but damaged: the clock replies stayed damaged\n")) << r.out;
    EXPECT_TRUE(Contains(r.out, ": answers, but damaged: the location code replies stayed damaged\n")) << r.out;
    // Only logger 1 counts: a wrong clock does not matter here, but a damaged reply does, even
    // after logger 2 has given its right code.
    EXPECT_TRUE(Contains(r.out, "\n1 of 3 loggers answer with their own code\n")) << r.out;
}

TEST_F(FleetRun, CheckSaysWhatABadPortAMisspeltKeyAndABadAutostartLeadTo) {
    startFleet(3);
    bookValue(2, "PORTNUMBER", "70000");
    bookValue(3, "AUTOSTART", "yes");
    std::string book = home.read("Orvelle.ini");
    // The line end before the key makes sure that it starts a line. find() stops at the first
    // match, which is in location 1's section.
    const std::size_t key = book.find("\nAUTOSELECT=");
    ASSERT_NE(key, std::string::npos) << book;
    // 12 is the length of the line end, the ten letters and the equals sign; the value after them
    // stays.
    book.replace(key, 12, "\nAUTOSELCT=");
    home.write("Orvelle.ini", book);

    const ProgramResult r = runCli({"--check", "--reach"});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_TRUE(Contains(r.out, ", location 1 (Simulated logger 1 [101]): AUTOSELCT=")) << r.out;
    EXPECT_TRUE(Contains(r.out,
                         ": unknown key, which a run ignores; probably AUTOSELECT is meant, which is then not set: "
                         "the location is not pre-checked in the window\n"))
        << r.out;
    EXPECT_TRUE(
        Contains(r.out,
                 ", location 3 (Simulated logger 3 [103]): AUTOSTART=yes: not a number: the location is not "
                 "pre-checked for auto-start runs (/A, and every tellaris-cli run), which show no message about it\n"))
        << r.out;
    EXPECT_FALSE(Contains(r.out, "the list says so")) << r.out;
    // Location 3 drops out for its AUTOSTART. Location 2 still counts among the two, although its
    // port keeps it from being called, so the closing line says 1 of 2.
    EXPECT_TRUE(Contains(r.out, "Calling 2 locations with AUTOSTART 1:\n")) << r.out;
    EXPECT_TRUE(Contains(r.out,
                         "location 2 (Simulated logger 2 [102]) at 127.0.0.1:70000: not called: "
                         "PORTNUMBER '70000' is not a port 1 to 65535\n"))
        << r.out;
    EXPECT_TRUE(Contains(r.out, "\n1 of 2 loggers answer with their own code\n")) << r.out;
}

}  // namespace
}  // namespace tellaris::test
