// tellaris-cli --status --mail against a real SMTP server, over the backup folders and records of a
// fresh, a late and a never-called location laid out around the day it runs on: the late ones are
// mailed once a day, a failed mail is tried again at the next call.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "core/calendar_day.h"
#include "datafiles/delivery_history.h"
#include "datafiles/last_calls.h"
#include "e2e/fleet_fixture.h"
#include "fakes/fake_platform.h"
#include "fakes/more/golden_text.h"
#include "fakes/more/run_program.h"
#include "fakes/more/smtp_sink.h"

namespace tellaris {
namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

// 101 to 103 count toward the late ones; 104 has AUTOSTART 0, so it is left out of "2 of 3" and
// stands under a heading of its own in the mail.
constexpr const char* Book =
    "BREVANT\n"
    "[LOCATION]\nLOCATIONCODE = 101\nNAME = North Gate\nAUTOSTART = 1\n"
    "[LOCATION]\nLOCATIONCODE = 102\nNAME = East Bridge\nAUTOSTART = 1\n"
    "[LOCATION]\nLOCATIONCODE = 103\nNAME = New Quay\nAUTOSTART = 1\n"
    "[LOCATION]\nLOCATIONCODE = 104\nNAME = Old Depot\nAUTOSTART = 0\n";

// tellaris-cli runs on RunDay (under faketime): the folders and records are laid out around it, and the
// golden mail tests/data/status/status_mail.txt carries its dates.
constexpr sys_days RunDay{std::chrono::year{2026} / std::chrono::June / 15};

LocalDateTime Moment(sys_days day, int hour) {
    LocalDateTime t = StartOfDay(day);
    t.hour = hour;
    t.minute = 5;
    t.second = 9;
    return t;
}

class CliStatusMail : public ::testing::Test {
protected:
    void SetUp() override {
        home.write("Orvelle.ini", Book);
        settings("STATUSMAILTO = office@example.org; Night.Watch@example.org\nSTATUSMAILFROM = Tellaris@example.org\n");
        dayFile("101", 1);
        dayFile("102", 3);
        // East Bridge's last call failed; its last download held the days from 5 nights ago on.
        LastCalls record;
        record.attemptAt = Moment(RunDay, 2);
        record.reason = UnforeseenReason("no connection: refused or broken off");
        record.successAt = Moment(RunDay - days{3}, 2);
        record.memory =
            MemoryDays{Moment(RunDay - days{3}, 2), year_month_day{RunDay - days{5}}, year_month_day{RunDay - days{3}}};
        home.write("LastCalls/calls.102", LastCallsBytes(record));
    }
    void settings(const std::string& mail) {
        home.write("Tellaris.ini", "[TELLARIS]\nDATAPATH = data/\nBACKUPDATAPATH = backup/\nSMTPSERVER = " +
                                       sink.server() + "\n" + mail);
    }
    void dayFile(const std::string& code, int nights) {
        test::WriteBackupDayFile(home, code, year_month_day{RunDay - days{nights}});
    }
    test::ProgramResult statusMail() {
        std::map<std::string, std::string> environment = test::OnTheDay(year_month_day{RunDay});
        environment["TELLARIS_HOME"] = home.path().string();
        return test::RunProgram(TELLARIS_CLI, {"--status", "--mail"}, environment, output.path().string());
    }
    std::string day(int nights) const { return DayText(year_month_day{RunDay - days{nights}}); }

    test::SmtpSink sink;
    test::TempDir home;
    test::TempDir output;
};

TEST_F(CliStatusMail, MailsTheLateLocationsOnceADayWithTheirMissingDaysAndLastReason) {
    const test::ProgramResult r = statusMail();
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;  // as --status: a location is late
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(test::Contains(r.out, "2 of 3 locations with AUTOSTART 1 are late")) << r.out;

    auto mails = sink.mails();
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[0].rcptTo, std::vector<std::string>{"office@example.org"});
    EXPECT_EQ(mails[1].rcptTo, std::vector<std::string>{"Night.Watch@example.org"});
    EXPECT_EQ(mails[0].mailFrom, "Tellaris@example.org");
    EXPECT_EQ(mails[0].subject, "Tellaris " + day(0) + ": 2 locations late");
    EXPECT_EQ(mails[1].body, mails[0].body);
    EXPECT_EQ(mails[0].body, test::GoldenText("status/status_mail.txt", home.folder()));
    const std::string late = "\r\nLate:\r\n";

    // Called again the same day: nothing new is late, so nothing is mailed; the exit status stays that of --status.
    const test::ProgramResult again = statusMail();
    EXPECT_EQ(again.exitCode, 1) << again.err;
    EXPECT_EQ(sink.mails().size(), 2u);

    // North Gate's file goes (a restore from an old backup): now it is late, and only it is mailed.
    std::filesystem::remove_all(home.path() / "backup" / "101");
    const test::ProgramResult third = statusMail();
    EXPECT_EQ(third.exitCode, 1) << third.err;
    mails = sink.mails();
    ASSERT_EQ(mails.size(), 4u);
    EXPECT_EQ(mails[2].subject, "Tellaris " + day(0) + ": 1 location late");
    EXPECT_TRUE(
        test::Contains(mails[2].body, "2 late locations were in an earlier mail today and are not repeated.\r\n"))
        << mails[2].body;
    EXPECT_TRUE(test::Contains(mails[2].body, late + "location 1 (North Gate [101]): no day on file")) << mails[2].body;
    EXPECT_FALSE(test::Contains(mails[2].body, "East Bridge"));
}

// Today's and yesterday's file are both recent enough. 102 keeps its failed last attempt on
// record, which alone does not make it late.
TEST_F(CliStatusMail, NothingIsMailedWhenNoLocationIsLate) {
    dayFile("102", 0);
    dayFile("103", 1);
    const test::ProgramResult r = statusMail();
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(sink.mails().empty());
}

TEST_F(CliStatusMail, AFailedMailIsALineOnStandardErrorAndIsTriedAgainAtTheNextCall) {
    // A second server is used so that the fixture's own sink stays empty until the retry;
    // settings() always names that sink, so the file is written by hand.
    test::SmtpSink refusing({.refuseSender = "Tellaris@example.org"});
    home.write("Tellaris.ini",
               "[TELLARIS]\nDATAPATH = data/\nBACKUPDATAPATH = backup/\nSMTPSERVER = " + refusing.server() +
                   "\nSTATUSMAILTO = office@example.org\nSTATUSMAILFROM = Tellaris@example.org\n");
    const test::ProgramResult r = statusMail();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.starts_with("E-mail: [")) << r.err;
    EXPECT_TRUE(refusing.mails().empty());

    settings("STATUSMAILTO = office@example.org\nSTATUSMAILFROM = Tellaris@example.org\n");
    const test::ProgramResult next = statusMail();
    EXPECT_EQ(next.exitCode, 1) << next.err;
    EXPECT_EQ(next.err, "");
    ASSERT_EQ(sink.mails().size(), 1u);
    // Both locations come again, so the failed mail did not count them as mailed.
    EXPECT_EQ(sink.mails()[0].subject, "Tellaris " + day(0) + ": 2 locations late");
}

// A location late for nights on end is in each day's mail, once a day: the note's day decides, for
// each address.
TEST_F(CliStatusMail, ANoteOfAnEarlierDayIsNoMailOfToday) {
    settings("STATUSMAILTO = office@example.org\nSTATUSMAILFROM = Tellaris@example.org\n");
    struct Case {
        int nightsAgo;
        std::string address;
        bool mailed;
    };
    const Case cases[] = {{1, "office@example.org", true},
                          {2, "office@example.org", true},
                          {0, "office@example.org", false},
                          {0, "other@example.org", true}};
    std::size_t mails = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nightsAgo) + " " + c.address);
        const std::string note = "late mailed " + IsoDay(RunDay - days{c.nightsAgo}) + "\nto " + c.address + "\n";
        for (const char* code : {"102", "103"}) home.write(std::string("LastCalls/late-mailed.") + code, note);
        const test::ProgramResult r = statusMail();
        EXPECT_EQ(r.err, "");
        if (c.mailed) ++mails;
        EXPECT_EQ(sink.mails().size(), mails);
    }
}

// Of two addresses the server refuses one: the other gets the mail once, the refused one is named
// with the server's reply and tried again at the next call.
TEST_F(CliStatusMail, ARefusedAddressIsNamedAndOnlyItIsTriedAgain) {
    test::StallingSmtp server("none", "Night.Watch@example.org");
    home.write("Tellaris.ini",
               "[TELLARIS]\nDATAPATH = data/\nBACKUPDATAPATH = backup/\nSMTPSERVER = " + server.server() +
                   "\nSTATUSMAILTO = office@example.org; Night.Watch@example.org\n"
                   "STATUSMAILFROM = Tellaris@example.org\n");
    const std::string line =
        "E-mail: [55] Refused at recipient, Night.Watch@example.org server reply \"550 5.1.1 No "
        "such user\": the status mail to Night.Watch@example.org\n";
    for (int call = 1; call <= 2; ++call) {
        SCOPED_TRACE(call);
        const test::ProgramResult r = statusMail();
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, line);
        EXPECT_EQ(server.delivered(), std::vector<std::string>{"office@example.org"});
        EXPECT_EQ(server.connections(), call + 1);  // both at first, then the refused one only
    }
}

TEST_F(CliStatusMail, WithoutSTATUSMAILTOItSaysSoAndStopsWithTwo) {
    settings("STATUSMAILFROM = Tellaris@example.org\n");
    const test::ProgramResult r = statusMail();
    // Two locations are late, which would give 1; the missing address is found before the status
    // list is printed.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "tellaris-cli --status --mail: Tellaris.ini sets no STATUSMAILTO to mail to\n");
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(sink.mails().empty());
}

}  // namespace
}  // namespace tellaris
