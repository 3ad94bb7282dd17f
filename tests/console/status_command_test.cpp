/*
 * Runs the --status command on a small fleet laid out as real files in a temporary home folder,
 * and checks its text, JSON, exit code and mail, and the metrics and late call that rest on the
 * same model. The fixture writes settings, location book and day files; a test changes some of
 * them and then calls status(), which starts the program up and loads the book into t.ctx.
 * NightStatusOf(t.ctx) is asked only after such a call, because it works on the loaded book. It
 * looks at the folders anew each time, so a test can break or mend a folder between two questions.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "datafiles/last_calls.h"
#include "fakes/fake_platform.h"
#include "fakes/more/golden_text.h"
#include "fakes/more/recording_mail.h"
#include "status/run_outcome.h"
#include "console/cli_arguments.h"
#include "console/late_call.h"
#include "console/metrics_file.h"
#include "console/status_command.h"
#include "console/status_mail.h"
#include "console/status_text.h"
#include "console/status_titles.h"
#include "status/night_status.h"

namespace tellaris::test {
namespace {

using namespace std::chrono_literals;

// Rows are numbered from 1 in the order of this text: Hall 1, Shop 2, Kiosk 3, Depot 4. A section
// that a test appends therefore becomes location 5. Kiosk has AUTOSTART 0 and stays out of the "of
// 3 locations" counts.
const std::string Book =
    "BREVANT\r\n"
    "[LOCATION]\r\nLOCATIONCODE=007\r\nNAME=Hall\r\nAUTOSTART=1\r\n"
    "[LOCATION]\r\nLOCATIONCODE=008\r\nNAME=Shop\r\nAUTOSTART=1\r\n"
    "[LOCATION]\r\nLOCATIONCODE=009\r\nNAME=Kiosk\r\nAUTOSTART=0\r\n"
    "[LOCATION]\r\nLOCATIONCODE=010\r\nNAME=Depot\r\nAUTOSTART=1\r\nSUBBAKPATH=own\r\n";

// The test context's clock stands on 18-12-2026.
class StatusCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.home.write("Tellaris.ini", "TELLARIS\nDATAPATH=data/\nBACKUPDATAPATH=backup/\n");
        t.home.write("Orvelle.ini", Book);
        // With today at 18-12 the 14 days looked at run from 04-12 to 17-12. Hall lacks 6, 10 and
        // 11 of them, which makes "3 of the last 14 days missing"; the file of day 3 lies before
        // the window.
        for (int d : {3, 4, 5, 7, 8, 9, 12, 13, 14, 15, 16, 17}) dayFile("backup/007/", d, "007");
        // Shop stops at 14-12, so it is 4 nights old, lacks 15 to 17 and is the one late location
        // of the plain fixture.
        for (int d = 1; d <= 14; ++d) dayFile("backup/008/", d, "008");
        // Depot's SUBBAKPATH=own puts its files in own/ rather than in backup/010/. Its one file
        // is yesterday's: not late, though 13 of the 14 days are missing.
        dayFile("own/", 17, "010");
        // Carries the date 06-12, which Hall lacks; that day must still be reported as missing,
        // since only DF files count.
        t.home.write("backup/007/MA261206.007", "an MA file is no DF file");
    }
    // Builds the name from year, month and a day of two digits: day 3 with code 007 gives
    // DF261203.007. The content has no lines with times, and such a file counts as a whole day on
    // file.
    void dayFile(const std::string& folder, int day, const std::string& code) {
        t.home.write(folder + "DF2612" + (day < 10 ? "0" : "") + std::to_string(day) + "." + code, "\"x\"\r\n");
    }
    // The output names paths below the home folder of this test, so that folder is handed over
    // along with the name of the expected text.
    std::string golden(const std::string& name) const { return GoldenText("status/" + name, t.home.folder()); }
    // Each call starts the program up again, so files rewritten since the last call take effect.
    // The text is added to out; a test that reads the output of a second call must empty out
    // first.
    int status(const std::vector<std::string>& arguments = {"--status"}) {
        return RunStatus(t.ctx, ReadCliArguments(arguments), out);
    }

    TestContext t;
    std::ostringstream out;
};

TEST_F(StatusCommandTest, ListsEveryLocationsNewestDayAgeAndGapsAndExitsOneForALateOne) {
    EXPECT_EQ(status(), ExitCode::NotAllOk);
    EXPECT_EQ(out.str(), golden("every_location.txt"));
    // A late location is told through the text and the exit code, not through a message to the
    // user.
    EXPECT_TRUE(t.messages.shown.empty());
}

TEST_F(StatusCommandTest, LateOnlyListsTheLateLocationsInBookOrderAndTheClosingLine) {
    // Gate has no day files at all and so is late as well; with Shop there are two late locations,
    // which lets the order be seen.
    t.home.write("Orvelle.ini", Book + "[LOCATION]\r\nLOCATIONCODE=011\r\nNAME=Gate\r\nAUTOSTART=1\r\n");
    EXPECT_EQ(status({"--status", "--late-only"}), ExitCode::NotAllOk);
    EXPECT_EQ(out.str(), golden("late_only.txt"));
}

// The shop's last call ended "OK" and it is still late; a location with the hall's code is never called
// and never shown with the hall's days. The text and the status mail say so in their own words.
TEST_F(StatusCommandTest, AnOkThatLeftAGapAndALocationLeftOutAreSaidInTheirOwnWords) {
    t.home.write("Orvelle.ini", Book + "[LOCATION]\r\nLOCATIONCODE=007\r\nNAME=Twin\r\nAUTOSTART=1\r\n");
    // The call of this night ended OK, but the newest day file is still that of 14-12. Both facts
    // have to appear in one line.
    t.home.write("LastCalls/calls.008", "attempt 2026-12-18 02:00:40\noutcome OK\nsuccess 2026-12-18 02:00:40\n");
    EXPECT_EQ(status(), ExitCode::NotAllOk);
    const std::string never =
        "location 5 (Twin [007]), never called: Location code 007 is also the code of location 1 (Hall [007]); "
        "this location is not called\n";
    EXPECT_NE(out.str().find("\nlocation 2 (Shop [008]), OK, still late 4 nights: newest day 14-12-2026"),
              std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("\n" + never), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("\n1 location never called:\n  location 5 (Twin [007])\n"), std::string::npos)
        << out.str();
    // The 4 are Hall, Shop, Depot and Twin: a location that is never called still counts among
    // those with AUTOSTART 1, but not among the late ones.
    EXPECT_NE(out.str().find("\n1 of 4 locations with AUTOSTART 1 is late"), std::string::npos) << out.str();

    const StatusMail mail =
        StatusMailOf(NightStatusOf(t.ctx), t.ctx.platform.program.programFolder, "office@example.org");
    EXPECT_NE(mail.text.find("\r\nLate:\r\nlocation 2 (Shop [008]), OK, still late 4 nights: newest day"),
              std::string::npos)
        << mail.text;
    // The mail ends its lines with CR LF, so the line feed at the end of the expected text is cut
    // off before the search.
    EXPECT_NE(mail.text.find("\r\nNever called:\r\n" + never.substr(0, never.size() - 1) + "\r\n"), std::string::npos)
        << mail.text;
}

// A backup folder that cannot be listed may well hold the days: the location says why in place of its
// days, is neither fresh nor late, comes first (also with --late-only), is counted in the closing lines,
// the mail lists it, and --status exits 1 for it.
TEST_F(StatusCommandTest, ABackupFolderThatCannotBeListedIsAProblemOfItsOwn) {
    const std::string shopFolder = t.home.folder() + "backup/008/";
    const std::string kioskFolder = t.home.folder() + "backup/009/";
    // The key is the operation, a space and the full folder path with its closing slash; the value
    // is the error text that the output must repeat.
    t.files.failing["list " + shopFolder] = "Permission denied";
    t.files.failing["list " + kioskFolder] = "Input/output error";
    const std::string shop = "location 2 (Shop [008]): the backup folder cannot be read: " + shopFolder +
                             ": Permission denied; no calls on record yet (" + t.home.folder() +
                             "LastCalls/calls.008)\n";
    const std::string kiosk =
        "location 3 (Kiosk [009]) without AUTOSTART 1: the backup folder cannot be read: " + kioskFolder +
        ": Input/output error; no calls on record yet (" + t.home.folder() + "LastCalls/calls.009)\n";
    // Shop keeps its place among the 3 locations with AUTOSTART 1, though its days are not known.
    // It is not counted as late, so the last line says none, while the exit code below is still
    // NotAllOk.
    const std::string closing =
        "2 locations with a backup folder that cannot be read:\n"
        "  location 2 (Shop [008])\n"
        "  location 3 (Kiosk [009])\n"
        "None of 3 locations with AUTOSTART 1 is late\n";
    EXPECT_EQ(status(), ExitCode::NotAllOk);
    // The position after the first line feed is the start of the second line, so this proves that
    // Shop and Kiosk come directly after the heading and before Hall.
    EXPECT_EQ(out.str().find(shop + kiosk + "location 1 (Hall [007]): newest day"), out.str().find('\n') + 1)
        << out.str();
    EXPECT_NE(out.str().find("\n" + closing), std::string::npos) << out.str();

    out.str("");
    EXPECT_EQ(status({"--status", "--late-only"}), ExitCode::NotAllOk);
    // Only the heading is taken from the golden text. Everything after it must be the two
    // unreadable folders and the closing lines; Hall and Depot, which are fresh, may not appear.
    EXPECT_EQ(out.str(), golden("every_location.txt").substr(0, out.str().find('\n') + 1) + shop + kiosk + closing);

    out.str("");
    EXPECT_EQ(status({"--status", "--json"}), ExitCode::NotAllOk);
    const nlohmann::json doc = nlohmann::json::parse(out.str());
    EXPECT_EQ(doc["summary"]["late"], 0);
    const auto& locations = doc["locations"];
    EXPECT_FALSE(locations[0].contains("folder_problem"));
    EXPECT_EQ(locations[0]["state"], "fresh");
    EXPECT_EQ(locations[1]["state"], "folder_unreadable");
    EXPECT_EQ(locations[1]["late"], false);
    EXPECT_EQ(locations[1]["folder_problem"], shopFolder + ": Permission denied");
    EXPECT_TRUE(locations[1]["newest_day"].is_null());
    // Kiosk has AUTOSTART 0 and gets this state all the same, since an unreadable folder is
    // reported whether or not the location starts by itself.
    EXPECT_EQ(locations[2]["state"], "folder_unreadable");

    // The mail goes though none is late, and says why in its subject.
    const StatusMail folders =
        StatusMailOf(NightStatusOf(t.ctx), t.ctx.platform.program.programFolder, "office@example.org");
    // Both locations are due for the mail, including Kiosk, which has no AUTOSTART 1.
    EXPECT_EQ(folders.due.size(), 2u);
    EXPECT_EQ(folders.subject, "Tellaris 18-12-2026: 2 locations with a backup folder that cannot be read");
    // Position 0 ties the check to the very start of the mail: heading, count of late locations,
    // then the folders, with no "Late:" part between them.
    EXPECT_EQ(folders.text.find("Delivery history on 18-12-2026 (the last 14 days end yesterday)\r\n"
                                "None of 3 locations with AUTOSTART 1 is late.\r\n\r\n"
                                "Backup folder cannot be read:\r\nlocation 2 (Shop [008]): the backup folder"),
              0u)
        << folders.text;

    // With a late location it names the folder that cannot be read in its own part, after the late ones.
    t.files.failing.erase("list " + shopFolder);
    // Shop's folder can be listed again, so its newest day of 14-12 is seen and it turns from
    // unreadable to late; Kiosk's folder still fails.
    const StatusMail mail =
        StatusMailOf(NightStatusOf(t.ctx), t.ctx.platform.program.programFolder, "office@example.org");
    EXPECT_EQ(mail.subject, "Tellaris 18-12-2026: 1 location late");
    // If the "Late:" part were missing, find would return npos, the largest value, and the
    // comparison would fail. That the second part is there at all is checked by the next
    // statement.
    EXPECT_LT(mail.text.find("\r\nLate:\r\nlocation 2 (Shop [008]): newest day"),
              mail.text.find("\r\nBackup folder cannot be read:"))
        << mail.text;
    EXPECT_NE(mail.text.find("\r\nBackup folder cannot be read:\r\nlocation 3 (Kiosk [009]): the backup folder "
                             "cannot be read: " +
                             kioskFolder + ": Input/output error\r\n  no calls on record yet"),
              std::string::npos)
        << mail.text;
}

// The metrics name a folder that cannot be read, and count no missing days of it, which are not known;
// a fleet whose folders all list has no such series.
TEST_F(StatusCommandTest, TheMetricsNameAFolderThatCannotBeListed) {
    ASSERT_EQ(status(), ExitCode::NotAllOk);  // starts up and loads the book
    const RunFigures run;
    EXPECT_EQ(MetricsText(NightStatusOf(t.ctx), run).find("unreadable"), std::string::npos);
    // Set after the start-up: the book stays loaded, and the next NightStatusOf meets the error
    // when it lists the folder.
    t.files.failing["list " + t.home.folder() + "backup/008/"] = "Permission denied";
    const std::string metrics = MetricsText(NightStatusOf(t.ctx), run);
    EXPECT_NE(metrics.find("\ntellaris_location_backup_folder_unreadable{location=\"008\",name=\"Shop\"} 1\n"),
              std::string::npos)
        << metrics;
    EXPECT_EQ(metrics.find("tellaris_location_backup_folder_unreadable{location=\"007\""), std::string::npos);
    // A number here, even 0, would claim knowledge of the days. The series is left out for Shop
    // and stays for Hall, whose folder can be read.
    EXPECT_EQ(metrics.find("tellaris_location_missing_day_files{location=\"008\""), std::string::npos) << metrics;
    EXPECT_NE(metrics.find("tellaris_location_missing_day_files{location=\"007\""), std::string::npos) << metrics;
    EXPECT_NE(metrics.find("\ntellaris_location_late{location=\"008\",name=\"Shop\"} 0\n"), std::string::npos)
        << metrics;
}

// What the last calls left on record: which missing days the logger still holds, the last attempt and why
// it failed; a damaged record is named and the other locations are shown all the same.
TEST_F(StatusCommandTest, MarksTheMissingDaysTheLoggerStillHoldsAndShowsTheLastAttempt) {
    // The oldest day held at the download was 08-12. Of Hall's missing days, 06-12 lies before it
    // and is lost, while 10-12 and 11-12 lie after it and are still in the logger.
    t.home.write("LastCalls/calls.007",
                 "attempt 2026-12-18 02:00:13\noutcome OK\nsuccess 2026-12-18 02:00:13\n"
                 "download 2026-12-18 02:00:10\noldest 2026-12-08\nnewest 2026-12-18\n");
    // The logger's newest day was 14-12 at the last download, yet the missing 15-12 to 17-12 count
    // as still in the logger: what decides is that they come after the oldest day held, 01-09.
    t.home.write("LastCalls/calls.008",
                 "attempt 2026-12-18 02:00:40\noutcome FAILED\nreason Connection with corvexlogger failed (IP)!\n"
                 "success 2026-12-14 02:00:31\ndownload 2026-12-14 02:00:29\noldest 2026-09-01\nnewest "
                 "2026-12-14\n");
    // A damaged record takes away only what it would have told: Depot's missing days are still
    // listed, but without a word on whether the logger holds them.
    t.home.write("LastCalls/calls.010", "attempt yesterday\n");
    EXPECT_EQ(status(), ExitCode::NotAllOk);
    // The third text begins in the middle of Depot's line, so only the end of that line is
    // checked. Shop's line gives the last success as well, because its last attempt failed; Hall's
    // attempt was itself the success.
    for (const std::string& line : std::vector<std::string>{
             "location 1 (Hall [007]): newest day 17-12-2026, 1 night old; 3 of the last 14 days missing: 06-12-2026 "
             "(lost), 10-12-2026 to 11-12-2026 (still in the logger); last attempt 18-12-2026 02:00:13 OK; the logger "
             "held 08-12-2026 to 18-12-2026 on 18-12-2026\n",
             "location 2 (Shop [008]), late: newest day 14-12-2026, 4 nights old; 3 of the last 14 days missing: "
             "15-12-2026 to 17-12-2026 (still in the logger); last attempt 18-12-2026 02:00:40 FAILED (Connection with "
             "corvexlogger failed (IP)!); last success 14-12-2026 02:00:31; the logger held 01-09-2026 to 14-12-2026 "
             "on "
             "14-12-2026\n",
             "13 of the last 14 days missing: 04-12-2026 to 16-12-2026; the record of the last calls " +
                 t.home.folder() +
                 "LastCalls/calls.010 is damaged: line 1 \"attempt yesterday\": no time \"YYYY-MM-DD hh:mm:ss\"\n"})
        EXPECT_NE(out.str().find(line), std::string::npos) << line << "\n" << out.str();
}

TEST_F(StatusCommandTest, ExitsZeroWhenEveryAutostartLocationHasYesterdayOrToday) {
    // Today's file makes Shop fresh, but 15-12 to 17-12 stay missing. The exit code goes by the
    // newest day, so gaps further back do not keep it from Done.
    dayFile("backup/008/", 18, "008");
    EXPECT_EQ(status(), ExitCode::Done);
    EXPECT_NE(out.str().find("location 2 (Shop [008]): newest day 18-12-2026, today; 3 of the last 14 days missing: "
                             "15-12-2026 to 17-12-2026; no calls on record yet"),
              std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("\nNone of 3 locations with AUTOSTART 1 is late\n"), std::string::npos) << out.str();
}

TEST_F(StatusCommandTest, ADayAfterTodayIsNamedButDoesNotCountAsDelivered) {
    // The name stands for 05-01-2027, after today's 18-12-2026. Were it taken as the newest day,
    // Shop would seem fresh; it has to stay at 14-12 and 4 nights.
    t.home.write("backup/008/DF270105.008", "x");
    EXPECT_EQ(status(), ExitCode::NotAllOk);
    EXPECT_NE(
        out.str().find(
            "location 2 (Shop [008]), late: newest day 14-12-2026, 4 nights old; 3 of the last 14 days "
            "missing: 15-12-2026 to 17-12-2026; 1 day dated after today, up to 05-01-2027; no calls on record yet"),
        std::string::npos)
        << out.str();
}

// With the counts of today only, late is nothing from today: --status and the late call go by the model,
// and the window's board by the same (tests/ui/status_board_test.cpp).
TEST_F(StatusCommandTest, UnderTdoTheStatusAndTheLateCallCallLateWhatTheModelDoes) {
    // This book gives location 010 no SUBBAKPATH, so the file that SetUp put in own/ is not
    // counted for it and it has nothing on file. All four have AUTOSTART 1, an address and a port,
    // so that the late call can take them.
    std::string book = "BREVANT\r\n";
    for (const char* code : {"007", "008", "009", "010"})
        book += std::string("[LOCATION]\r\nLOCATIONCODE=") + code + "\r\nNAME=N" + code +
                "\r\nAUTOSTART=1\r\nIPNUMBER=127.0.0.1\r\nPORTNUMBER=1\r\n";
    t.home.write("Orvelle.ini", book);
    t.home.write("backup/009/DF261218.009", "\"x\"\r\n");  // today: the one not late
    EXPECT_EQ(status({"--status", "/TDO"}), ExitCode::NotAllOk);
    const NightStatus model = NightStatusOf(t.ctx);
    ASSERT_TRUE(model.todayOnly);
    std::vector<bool> late;
    for (const LocationStatus& l : model.locations) {
        late.push_back(l.late);
        // The text must mark a location as late exactly when the model does; comparing the two
        // truth values also catches a mark too many.
        EXPECT_EQ(out.str().find(LocationTitle(l) + ", late:") != std::string::npos, l.late) << out.str();
    }
    // In book order: 007 ends at 17-12 and 008 at 14-12, 009 has today's file, and 010 has none.
    // Without /TDO, 007 would be fresh.
    EXPECT_EQ(late, (std::vector<bool>{true, true, false, true})) << "yesterday's 007 is late under TDO";

    std::ostringstream said;
    // Returns how many locations are left to call, and leaves only those ticked in the list.
    EXPECT_EQ(KeepOnlyLateLocations(t.ctx, said), 3);
    // List rows count from 1 and the vector from 0, hence k - 1.
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(t.ctx.list.checked(k), late[static_cast<std::size_t>(k - 1)]) << k;
    EXPECT_NE(said.str().find("with nothing from today"), std::string::npos) << said.str();
}

// The JSON document says what the text says, of the same folders, and keeps its exit status.
TEST_F(StatusCommandTest, TheJsonDocumentHoldsEveryLocationsHistoryAndTheCounts) {
    // The name holds a Latin-1 byte and quotation marks, so the JSON writer has to convert the one
    // and escape the other.
    t.home.write("Orvelle.ini", Book + "[LOCATION]\r\nLOCATIONCODE=011\r\nNAME=Caf\xe9 \"Quay\"\r\nAUTOSTART=1\r\n");
    // The shop's logger failed last night; its last download held the days from 16-12-2026 on.
    LastCalls shop;
    shop.attemptAt = {2026, 12, 18, 2, 5, 9};
    shop.reason = UnforeseenReason("no connection: refused or broken off");
    shop.successAt = LocalDateTime{2026, 12, 17, 2, 4, 1};
    shop.memory = MemoryDays{{2026, 12, 17, 2, 4, 0}, 2026y / 12 / 16, 2026y / 12 / 17};
    // The record is written by the program's own LastCallsBytes, so the test also shows that such
    // bytes can be read back.
    t.home.write("LastCalls/calls.008", LastCallsBytes(shop));
    t.home.write("LastCalls/calls.010", "damaged\n");
    // Gives the missing day 11-12 a file that covers only its first half hour. The day must stay
    // in the list of missing days, now with the part that is there.
    t.home.write("backup/007/DF261211.007", "\"007\"\r\n\"00:15\",1,2\r\n\"00:30\",1,2\r\n");
    EXPECT_EQ(status({"--status", "--json"}), ExitCode::NotAllOk);
    const nlohmann::json doc = nlohmann::json::parse(out.str());
    EXPECT_EQ(out.str().back(), '\n');
    EXPECT_EQ(doc["date"], "2026-12-18");
    EXPECT_EQ(doc["history_days"], 14);
    // The 4 are all but Kiosk. Late are Shop, whose days end at 14-12, and location 5, which has
    // no files; Depot is not, since its file is yesterday's.
    EXPECT_EQ(doc["summary"], nlohmann::json({{"locations", 5}, {"autostart", 4}, {"late", 2}, {"never_called", 0}}));
    EXPECT_FALSE(doc.contains("run"));
    const auto& locations = doc["locations"];
    ASSERT_EQ(locations.size(), 5u);

    const auto& hall = locations[0];
    EXPECT_EQ(hall["row"], 1);
    EXPECT_EQ(hall["code"], "007");
    EXPECT_EQ(hall["name"], "Hall");
    EXPECT_EQ(hall["autostart"], true);
    EXPECT_EQ(hall["late"], false);
    EXPECT_EQ(hall["backup_folder"], t.home.folder() + "backup/007/");
    EXPECT_EQ(hall["newest_day"], "2026-12-17");
    EXPECT_EQ(hall["nights_old"], 1);
    std::vector<std::string> missing;
    for (const auto& day : hall["missing_days"]) missing.push_back(day["day"]);
    EXPECT_EQ(missing, (std::vector<std::string>{"2026-12-06", "2026-12-10", "2026-12-11"}));
    EXPECT_EQ(hall["days_after_today"], 0);
    EXPECT_TRUE(hall["latest_day_after_today"].is_null());

    EXPECT_TRUE(hall["last_attempt"].is_null());
    EXPECT_TRUE(hall["last_success"].is_null());
    // Hall has no record file. The reason for that stands here, while the attempt and the success
    // are null; for Shop, whose record can be read, it is the other way round.
    EXPECT_FALSE(hall["record_problem"].get<std::string>().empty());
    // Without a record nothing is known of what the logger holds, so the state is null rather than
    // a guess between lost and still there.
    for (const auto& day : hall["missing_days"]) EXPECT_TRUE(day["state"].is_null());
    // A day on file up to 00:30 only is missing, and says which part is on file.
    EXPECT_TRUE(hall["missing_days"][0]["part_day"].is_null());
    // The file's lines are timed 00:15 and 00:30. The part begins at 00:00, before the first
    // line's time, and ends at the time of the last line.
    EXPECT_EQ(hall["missing_days"][2]["part_day"], nlohmann::json({{"from", "00:00"}, {"to", "00:30"}}));

    const auto& shopJson = locations[1];
    EXPECT_EQ(shopJson["late"], true);
    EXPECT_EQ(shopJson["nights_old"], 4);
    // The logger's oldest day was 16-12 at the last download, so 15-12 is lost, and 16-12 and
    // 17-12 can still be fetched.
    EXPECT_EQ(shopJson["missing_days"],
              nlohmann::json::parse(R"([{"day": "2026-12-15", "state": "lost", "part_day": null},
                                        {"day": "2026-12-16", "state": "still in the logger", "part_day": null},
                                        {"day": "2026-12-17", "state": "still in the logger", "part_day": null}])"));
    EXPECT_EQ(shopJson["last_attempt"], nlohmann::json::parse(R"({"time": "2026-12-18T02:05:09", "outcome": "failed",
                                                               "reason": "no connection: refused or broken off"})"));
    EXPECT_EQ(shopJson["last_success"], "2026-12-17T02:04:01");
    EXPECT_TRUE(shopJson["record_problem"].is_null());
    EXPECT_NE(locations[3]["record_problem"].get<std::string>().find("calls.010"), std::string::npos)
        << locations[3]["record_problem"];
    EXPECT_EQ(locations[2]["autostart"], false);
    EXPECT_EQ(locations[2]["late"], false);
    // Never delivered: no newest day, every day missing, late. A Latin-1 name arrives as UTF-8.
    const auto& cafe = locations[4];
    EXPECT_EQ(cafe["name"], "Caf\xc3\xa9 \"Quay\"");
    EXPECT_TRUE(cafe["newest_day"].is_null());
    EXPECT_TRUE(cafe["nights_old"].is_null());
    EXPECT_EQ(cafe["missing_days"].size(), 14u);
    EXPECT_EQ(cafe["late"], true);
}

TEST_F(StatusCommandTest, StopsWithTwoAsTheRunDoes) {
    // The first line lacks the marker BREVANT. The file is there, but a book without its marker is
    // reported in the same words as one that is not found.
    t.home.write("Orvelle.ini", "not a location book\r\n");
    EXPECT_EQ(status(), ExitCode::StartUpStopped);
    ASSERT_FALSE(t.messages.shown.empty());
    EXPECT_EQ(t.messages.shown[0], "Orvelle.ini not found!");
    // Nothing may be written when the start-up stops, so that a half status is not taken for a
    // whole one.
    EXPECT_EQ(out.str(), "");
    // The settings file needs its marker too; without it the start-up ends with the same exit
    // code.
    t.home.write("Tellaris.ini", "no marker\n");
    EXPECT_EQ(status(), ExitCode::StartUpStopped);
}

// No splash stands on screen: the status enters no start-up wait, and the clock, which every wait moves,
// stands where it stood.
TEST_F(StatusCommandTest, MakesNoStartUpWait) {
    const double before = t.clock.runSeconds();
    EXPECT_EQ(status(), ExitCode::NotAllOk);
    // The comparison is exact on purpose: even a very short wait would move the clock.
    EXPECT_EQ(t.clock.runSeconds(), before);
}

// On a terminal a location's line breaks at spaces into lines of the width, the further ones indented;
// read again as one line each, it says what the pipe says.
TEST_F(StatusCommandTest, OnATerminalEachLocationsLinesFitTheWidth) {
    ASSERT_EQ(status(), ExitCode::NotAllOk);
    const NightStatus night = NightStatusOf(t.ctx);
    std::ostringstream whole;
    // With no options given the lines are not broken, which makes this the text to compare with.
    WriteStatusText(night, {}, whole);
    for (const std::size_t width : {100u, 80u, 50u}) {
        std::ostringstream fitted;
        WriteStatusText(night, {.width = width}, fitted);
        std::istringstream lines(fitted.str());
        std::string joined;
        for (std::string line; std::getline(lines, line);) {
            // Looks for a space after the first character that is not one. A line without such a
            // space is a single word, such as a long path, which cannot be broken and may be wider
            // than the limit.
            const bool oneWord = line.find(' ', line.find_first_not_of(' ')) == std::string::npos;
            EXPECT_TRUE(line.size() <= width || oneWord) << width << ": " << line;
            // Four spaces mark a continued line. The line feed added for the line before is turned
            // back into the space at which it was broken, and the indent is removed. Lines
            // indented by two spaces, as in the closing lists, are lines of their own and stay as
            // they are.
            if (line.rfind("    ", 0) == 0) {
                joined.back() = ' ';
                line.erase(0, 4);
            }
            joined += line + "\n";
        }
        EXPECT_EQ(joined, whole.str()) << width;
    }
}

// Every way a location is left out, in every language: the status says why in the words of LANGUAGE, and
// the status mail names it as the status does. Location 1 is late, so that a mail is due.
TEST_F(StatusCommandTest, EveryReasonALocationIsLeftOutInEveryLanguage) {
    // Each location after the first is left out for a different reason: a code already in use, a
    // slash in the code, a port above 65535, an AUTOSTART that is neither 0 nor 1, and a backup
    // folder that cannot be used.
    t.home.write("Orvelle.ini",
                 "BREVANT\r\n"
                 "[LOCATION]\r\nLOCATIONCODE=101\r\nNAME=One\r\nAUTOSTART=1\r\n"
                 "[LOCATION]\r\nLOCATIONCODE=101\r\nNAME=Twin\r\nAUTOSTART=1\r\n"
                 "[LOCATION]\r\nLOCATIONCODE=a/b\r\nNAME=Slash\r\nAUTOSTART=1\r\n"
                 "[LOCATION]\r\nLOCATIONCODE=104\r\nNAME=Port\r\nAUTOSTART=1\r\nIPNUMBER=127.0.0.1\r\n"
                 "PORTNUMBER=70000\r\n"
                 "[LOCATION]\r\nLOCATIONCODE=105\r\nNAME=Maybe\r\nAUTOSTART=yes\r\n"
                 "[LOCATION]\r\nLOCATIONCODE=106\r\nNAME=Blocked\r\nAUTOSTART=1\r\n");
    // A plain file with the folder's name stands in the way, so backup/106/ cannot exist.
    t.home.write("backup/106", "a file where the folder goes");
    std::string all;
    for (const char* code : {"EN", "NL", "D", "FR"}) {
        // The settings are rewritten in each round, and the start-up inside status() reads the new
        // LANGUAGE.
        t.home.write("Tellaris.ini",
                     "TELLARIS\nDATAPATH=data/\nBACKUPDATAPATH=backup/\nLANGUAGE=" + std::string(code) + "\n");
        out.str("");
        EXPECT_EQ(status(), ExitCode::NotAllOk) << code;
        all += std::string("LANGUAGE=") + code + "\n" + out.str();
        // The mail is given its language as an argument, while the status takes it from the
        // settings; both must come to the same words.
        const StatusMail mail = StatusMailOf(NightStatusOf(t.ctx), t.ctx.platform.program.programFolder,
                                             "office@example.org", LanguageOf(code));
        for (const LocationStatus& l : NightStatusOf(t.ctx).locations) {
            if (l.leftOut.empty()) continue;
            const std::string heading = LocationHeading(l, LanguageOf(code));
            // The line ends on both sides of the heading make sure that it fills a whole line, not
            // just a part of one.
            EXPECT_NE(out.str().find("\n" + heading + "\n"), std::string::npos) << heading;
            EXPECT_NE(mail.text.find("\r\n" + heading + "\r\n"), std::string::npos) << mail.text;
        }
    }
    EXPECT_EQ(all, golden("left_out_every_language.txt")) << all;
}

// The mail went out, but the note that it did cannot be saved: the line that says so, and that the next
// call mails the location again, speaks the language of LANGUAGE as the mail does.
TEST_F(StatusCommandTest, ANoteOfTheStatusMailThatCannotBeSavedIsSaidInTheLanguageOfTheSettings) {
    RecordingMail mail;
    // Has to come before status(), so that the mail sent there ends up in mail.sent.
    mail.attach(t.ctx.platform);
    t.home.write("Tellaris.ini",
                 "TELLARIS\nDATAPATH=data/\nBACKUPDATAPATH=backup/\nLANGUAGE=NL\nSMTPSERVER=mail.example.org\n"
                 "STATUSMAILFROM=tellaris@example.org\nSTATUSMAILTO=office@example.org\n");
    // A folder with the name of the note's file makes saving the note fail, while the sending of
    // the mail is not touched.
    std::filesystem::create_directories(t.home.folder() + "LastCalls/late-mailed.008");
    EXPECT_EQ(status({"--status", "--mail"}), ExitCode::NotAllOk);
    ASSERT_EQ(mail.sent.size(), 1u);
    EXPECT_EQ(mail.sent[0].messagesubject, "Tellaris 18-12-2026: 1 locatie te laat");
    ASSERT_EQ(t.messages.shown.size(), 1u);
    const std::string& said = t.messages.shown[0];
    const std::string start = "De statusmail is verzonden naar office@example.org, maar " + t.home.folder() +
                              "LastCalls/late-mailed.008 kon niet worden opgeslagen: ";
    EXPECT_EQ(said.substr(0, start.size()), start) << said;
    // Only the start and the end of the message are compared; the cause between them comes from
    // the failed save and is left open.
    EXPECT_TRUE(said.ends_with("; de volgende aanroep mailt locatie 2 (Shop [008]) opnieuw naar dit adres")) << said;
}

struct LanguageCase {
    const char* code;  // LANGUAGE
    const char* golden;
    const char* subject;
    const char* lateLine;  // the mail's line of the late locations
    const char* lateCall;  // the late call's line
};

// GoogleTest finds this by its name and prints a failing case as its language code, instead of the
// raw bytes of a struct of pointers.
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.code; }

// Takes the files and helpers from the status fixture and the language case from
// WithParamInterface. SetUp still runs first, so each test starts from the common fleet and then
// overwrites the settings and the book.
class StatusLanguageTest : public StatusCommandTest, public ::testing::WithParamInterface<LanguageCase> {};

// The status and the status mail speak the language of LANGUAGE, the reasons of the record and of a
// location left out included.
TEST_P(StatusLanguageTest, TheStatusAndItsMailInTheLanguageOfTheSettings) {
    const LanguageCase& c = GetParam();
    t.home.write("Tellaris.ini",
                 "TELLARIS\nDATAPATH=data/\nBACKUPDATAPATH=backup/\nLANGUAGE=" + std::string(c.code) + "\n");
    // Twin adds the reason of a location left out; the two records below add a failed attempt and
    // a damaged record, so that one golden text per language covers them together.
    t.home.write("Orvelle.ini", Book + "[LOCATION]\r\nLOCATIONCODE=007\r\nNAME=Twin\r\nAUTOSTART=1\r\n");
    LastCalls shop;
    shop.attemptAt = {2026, 12, 18, 2, 5, 9};
    shop.reason = AskBlockReason(4096);
    shop.successAt = LocalDateTime{2026, 12, 14, 2, 4, 1};
    shop.memory = MemoryDays{{2026, 12, 14, 2, 4, 0}, 2026y / 12 / 16, 2026y / 12 / 17, 12};
    t.home.write("LastCalls/calls.008", LastCallsBytes(shop));
    t.home.write("LastCalls/calls.010", "attempt yesterday\n");
    EXPECT_EQ(status(), ExitCode::NotAllOk);
    EXPECT_EQ(out.str(), golden(c.golden)) << out.str();
    const StatusMail mail = StatusMailOf(NightStatusOf(t.ctx), t.ctx.platform.program.programFolder,
                                         "office@example.org", LanguageOf(c.code));
    EXPECT_EQ(mail.subject, c.subject);
    // The mail up to its first blank line is the status's own heading line followed by the count
    // of late locations, joined by CR LF.
    EXPECT_EQ(mail.text.substr(0, mail.text.find("\r\n\r\n")),
              out.str().substr(0, out.str().find('\n')) + "\r\n" + c.lateLine)
        << mail.text;
    std::ostringstream said;
    // Rows 1, 2 and 4 are Hall, Shop and Depot. The book gives them no address, so address and
    // port are set here and the rows ticked, which makes them the "3 locations to call". Table and
    // list use the same numbers.
    for (int k : {1, 2, 4}) {
        t.ctx.table.locations[static_cast<std::size_t>(k)].IPNUMBER = "127.0.0.1";
        t.ctx.table.locations[static_cast<std::size_t>(k)].PORTNUMBER = "1";
        t.ctx.list.setChecked(k, true);
    }
    KeepOnlyLateLocations(t.ctx, said);
    // The whole output is compared, so the late call may say this one line and nothing more.
    EXPECT_EQ(said.str(), std::string(c.lateCall) + "\n");
}

// The last argument names each test by its language code, so a failure shows as EN, NL, D or FR.
// GoogleTest wants such names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Languages, StatusLanguageTest,
    ::testing::Values(
        LanguageCase{"EN", "every_language.en.txt", "Tellaris 18-12-2026: 1 location late",
                     "1 of 4 locations with AUTOSTART 1 is late, with nothing from yesterday or later.",
                     "Late call: 1 of 3 locations to call is late, with nothing from yesterday or later: location 2 "
                     "(Shop [008])"},
        LanguageCase{"NL", "every_language.nl.txt", "Tellaris 18-12-2026: 1 locatie te laat",
                     "1 van 4 locaties met AUTOSTART 1 is te laat, met niets van gisteren of later.",
                     "Te laat bellen: 1 van 3 locaties om te bellen is te laat, met niets van gisteren of later: "
                     "locatie 2 (Shop [008])"},
        LanguageCase{"D", "every_language.d.txt", "Tellaris 18-12-2026: 1 Standort verspätet",
                     "1 der 4 Standorte mit AUTOSTART 1 ist verspätet, ohne etwas von gestern oder später.",
                     "Anruf der Verspäteten: 1 der 3 Standorte zum Anrufen ist verspätet, ohne etwas von gestern oder "
                     "später: Standort 2 (Shop [008])"},
        LanguageCase{
            "FR", "every_language.fr.txt", "Tellaris 18-12-2026 : 1 site en retard",
            "1 sur 4 sites avec AUTOSTART 1 est en retard, sans rien depuis hier.",
            "Appel des retards : 1 sur 3 sites à appeler est en retard, sans rien depuis hier : site 2 (Shop [008])"}),
    [](const auto& tested) { return std::string(tested.param.code); });

}  // namespace
}  // namespace tellaris::test
