/*
 * Writes a settings file and a book of locations into a temporary folder, runs the configuration
 * check on them and compares the problems it lists, whole or by a telling fragment. The result
 * carries the settings and locations as well as the problems, so a test can set a message against
 * the value a run would use. Messages name lines, so the tests depend on the exact line count of
 * the texts they build. The last test tries the nearest-key search alone, without files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fakes/fake_platform.h"
#include "startup/check_configuration.h"
#include "startup/startup.h"

namespace tellaris {
namespace {

// GoogleTest builds a new fixture object for each test, so every test starts with a folder of its
// own. Within one test the folder stays the same, and files made earlier are still there at the
// next check.
class CheckConfigurationTest : public ::testing::Test {
protected:
    // Both files are written anew on each call, so one test can check several configurations in
    // turn. Relative paths in the texts count from the temporary folder, which is passed as the
    // program folder.
    ConfigurationCheck check(const std::string& settings, const std::string& book) {
        home.write("Tellaris.ini", settings);
        home.write("Orvelle.ini", book);
        return CheckConfiguration(test::RealFiles(), home.folder());
    }
    // Joins the messages in the order of the list, one to a line. Tests use the result as failure
    // output and also compare it whole, which then fixes the number and the order of the problems
    // too.
    static std::string Messages(const ConfigurationCheck& c) {
        std::string text;
        for (const ConfigProblem& p : c.problems) text += p.message() + "\n";
        return text;
    }

    test::TempDir home;
    const std::string goodSettings = "[Tellaris]\nDATAPATH=data\nBACKUPDATAPATH=backup\nSMTPSERVER=mail.example\n";
    // A location needs no more than these three keys to be free of problems, as the tests that
    // append one faulty setting show: they get exactly one problem.
    const std::string goodBook = "BREVANT\n[LOCATION]\nLOCATIONCODE=1\nIPNUMBER=127.0.0.1\nPORTNUMBER=4001\n";
};

TEST_F(CheckConfigurationTest, AGoodConfigurationHasNoProblemAndReadsAsARunReadsIt) {
    const auto c = check(goodSettings + "MAXCONNECTIONS=3\n",
                         "BREVANT\n{ a note }\n[LOCATION]\nLOCATIONCODE=007\nNAME=Hall {the main hall}\n  \n{ another "
                         "note\nIPNUMBER=127.0.0.1\n"
                         "PORTNUMBER=4001\nAUTOSTART=1\nCHANNELCOR1=50\nANALYSEMAIL=1\nMFROM=a@b\nMTO1=c@d\n"
                         "[location]\nLOCATIONCODE=008\nIPNUMBER=127.0.0.1\nPORTNUMBER=4002\n");
    EXPECT_TRUE(c.problems.empty()) << Messages(c);
    EXPECT_EQ(c.settings.MAXCONNECTIONS, 3);
    // RXTIMEOUT is not in the settings text, so this is the value an absent key ends up with.
    EXPECT_EQ(c.settings.RXTIMEOUT, 2);
    // The relative "data" comes back completed with the program folder and a closing slash,
    // although the folder itself is not made.
    EXPECT_EQ(c.settings.DATAPATH, home.folder() + "data/");
    ASSERT_EQ(c.locations.size(), 2u);
    // The comment in braces and the blank before it are cut from the value.
    EXPECT_EQ(c.locations[0].location.NAME, "Hall");
    EXPECT_EQ(c.locations[0].location.CHANNELCOR1, 50);
    EXPECT_EQ(c.locations[0].line, 3u);
    EXPECT_EQ(c.locations[1].keyLines.at("PORTNUMBER"), 18u);
    // Nothing is made by the check.
    EXPECT_FALSE(std::filesystem::exists(home.path() / "data"));
}

// One fault of each kind in the two files: every one is listed, with its file, line, key and value.
TEST_F(CheckConfigurationTest, EveryFaultIsListedWithItsLine) {
    // A plain file under this name makes every folder below it impossible to create, which is what
    // the afile/backup and afile/bak lines rely on.
    home.write("afile", "not a folder");
    const std::string settings =
        "[Tellaris]\n"                   // 1
        "DATAPATH=data\n"                // 2
        "BACKUPDATAPATH=afile/backup\n"  // 3 a folder that cannot be made
        "RXTIMOUT=5\n"                   // 4 a misspelt key
        "REDIAL=300\n"                   // 5 a value that does not convert
        "MAXCONNECTIONS 4\n"             // 6 no "="
        "RXTIMEOUT=61\n"                 // 7 outside its range
        "SMTPPWDD=Secret\n";             // 8 a misspelt key whose value stays hidden
    const std::string book =
        "[Brevant]\n"              // 1
        "NAME=stray\n"             // 2 before the first location
        "[LOCATION]\n"             // 3
        "LOCATIONCODE=007\n"       // 4
        "NAME=Hall\n"              // 5
        "IPNUMBER=127.0.0.1\n"     // 6
        "PORTNUMBER=4001\n"        // 7
        "AUTOSTART=yes\n"          // 8 not a number
        "ANALYSEMAIL=1\n"          // 9 mail without server, sender or recipient
        "CHANNELCOR1=abc\n"        // 10 replaced by 100
        "[LOCATION]\n"             // 11 no IP number
        "LOCATIONCODE=007\n"       // 12 a second 007
        "NAME=Shop [east]\n"       // 13 a section line
        "PORTNUMBER=70000\n"       // 14 not a port
        "SENDMAIL=1\n"             // 15 mail without server, sender or recipient
        "CHANELTYPE1=2\n"          // 16 a misspelt key
        "PLACE Ringstreet\n"       // 17 no "="
        "COLUMN1=x\n"              // 18 a value that ends the reading
        "SUBBAKPATH=afile/bak\n";  // 19 a folder that cannot be made
    const auto c = check(settings, book);

    // The text is only a fragment that must occur in the problem's own text; the other four
    // members must match exactly.
    struct Expected {
        const char* file;
        std::size_t line;
        const char* key;
        const char* value;
        const char* text;
    };
    const Expected expected[] = {
        {"Tellaris.ini", 3, "BACKUPDATAPATH", "afile/backup", "is a file, not a folder"},
        {"Tellaris.ini", 4, "RXTIMOUT", "5", "probably RXTIMEOUT is meant, which line 7 sets"},
        {"Tellaris.ini", 5, "REDIAL", "300", "not a whole number 0 to 255; a run stops reading Tellaris.ini here"},
        {"Tellaris.ini", 6, "", "MAXCONNECTIONS 4", "not a setting of the form KEY=value"},
        {"Tellaris.ini", 7, "RXTIMEOUT", "61", "outside 2 to 60"},
        {"Tellaris.ini", 8, "SMTPPWDD", "(hidden)", "probably SMTPPWD is meant, which is then not set"},
        {"Orvelle.ini", 2, "", "NAME=stray", "before the first [LOCATION]"},
        {"Orvelle.ini", 8, "AUTOSTART", "yes", "not a number"},
        {"Orvelle.ini", 9, "ANALYSEMAIL", "1", "no SMTPSERVER"},
        {"Orvelle.ini", 9, "ANALYSEMAIL", "1", "MFROM gives no sender"},
        {"Orvelle.ini", 9, "ANALYSEMAIL", "1", "neither MTO1 nor MTO2"},
        {"Orvelle.ini", 10, "CHANNELCOR1", "abc", "100 is used"},
        {"Orvelle.ini", 11, "IPNUMBER", "", "no IP number"},
        {"Orvelle.ini", 12, "LOCATIONCODE", "007", "also the code of location 1 (line 3)"},
        {"Orvelle.ini", 13, "NAME", "Shop [east]", "section line, so NAME is not set"},
        {"Orvelle.ini", 14, "PORTNUMBER", "70000", "not a port 1 to 65535"},
        {"Orvelle.ini", 15, "SENDMAIL", "1", "no SMTPSERVER"},
        {"Orvelle.ini", 15, "SENDMAIL", "1", "EFROM gives no sender"},
        {"Orvelle.ini", 15, "SENDMAIL", "1", "ETO gives no recipient"},
        {"Orvelle.ini", 16, "CHANELTYPE1", "2", "probably CHANNELTYPE1 is meant, which is then not set"},
        {"Orvelle.ini", 17, "", "PLACE Ringstreet", "not KEY=value"},
        {"Orvelle.ini", 18, "COLUMN1", "x", "a run stops reading Orvelle.ini here"},
        {"Orvelle.ini", 19, "SUBBAKPATH", "afile/bak", "cannot be made"},
    };
    const std::string all = Messages(c);
    // This has to be an ASSERT: the loop below indexes the problems by the length of the expected
    // table and would read past the end of a shorter list.
    ASSERT_EQ(c.problems.size(), std::size(expected)) << all;
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const Expected& e = expected[i];
        const ConfigProblem& p = c.problems[i];
        SCOPED_TRACE(p.message());
        EXPECT_EQ(p.file, e.file);
        EXPECT_EQ(p.line, e.line);
        EXPECT_EQ(p.key, e.key);
        EXPECT_EQ(p.value, e.value);
        EXPECT_NE(p.text.find(e.text), std::string::npos);
    }
    // The value of the misspelt password key must not appear in any message, not just be masked in
    // the value member of its own problem.
    EXPECT_EQ(all.find("Secret"), std::string::npos);
    // Index 7 follows the six settings problems and the stray NAME line. The location is named by
    // position, name and code, the code in brackets.
    EXPECT_EQ(c.problems[7].message(),
              "Orvelle.ini line 8, location 1 (Hall [007]): AUTOSTART=yes: not a number: the location is not "
              "pre-checked for auto-start runs (/A, and every tellaris-cli run), which show no message about it");
    // Location 2 shows its code alone, because its NAME line was taken as a section line and set
    // no name.
    EXPECT_EQ(c.problems[13].message(),
              "Orvelle.ini line 12, location 2 ([007]): LOCATIONCODE=007: also the code of location 1 (line 3): "
              "both would write the same files, so a run leaves this location unchecked and never calls it");
}

TEST_F(CheckConfigurationTest, FilesAndLinesThatStopARun) {
    struct Case {
        const char* what;
        std::string settings, book;
        std::string message;
    };
    // Only the first problem is compared for each case. These texts can raise others as well, for
    // example a book holding nothing but its marker has no location. The settings problems come
    // first, so a fault there is found at the front even then.
    const Case cases[] = {
        {"no settings marker", "DATAPATH=data\n[x]\n", "BREVANT\n",
         "Tellaris.ini line 1: 'DATAPATH=data': no marker TELLARIS on the first line: a run stops with \"Tellaris.ini "
         "not found!\""},
        {"no book marker", goodSettings, "\n[LOCATION]\n",
         "Orvelle.ini line 1: no marker BREVANT on the first line: a run lists no location"},
        {"a comment before the equals", goodSettings + "{note} RXTIMEOUT=5\n", "BREVANT\n",
         "Tellaris.ini line 5: '{note} RXTIMEOUT=5': a comment \"{\" before the \"=\"; a run stops reading "
         "Tellaris.ini here"},
        {"no data folder", "[Tellaris]\nBACKUPDATAPATH=backup\n", "BREVANT\n",
         "Tellaris.ini: DATAPATH=: no folder is set: a run stops with \"Directory '' not found!\""},
        {"a password line without equals", goodSettings + "SMTPPWD Secret\n", "BREVANT\n",
         "Tellaris.ini line 5: '(a line naming the password)': not a setting of the form KEY=value; a run stops "
         "reading Tellaris.ini here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto result = check(c.settings, c.book);
        // front() on an empty list is undefined behaviour, so an empty list has to end the test
        // here.
        ASSERT_FALSE(result.problems.empty());
        EXPECT_EQ(result.problems.front().message(), c.message) << Messages(result);
    }
    // The loop leaves the files of its last case behind; both must go before the check can meet a
    // folder without them.
    std::filesystem::remove(home.path() / "Orvelle.ini");
    std::filesystem::remove(home.path() / "Tellaris.ini");
    const auto missing = CheckConfiguration(test::RealFiles(), home.folder());
    // Other problems may stand between the two, since settings that cannot be read leave the
    // folders unset. Only the ends are fixed: the settings file first, the book last.
    ASSERT_GE(missing.problems.size(), 2u);
    EXPECT_EQ(missing.problems.front().message(), "Tellaris.ini: '" + home.folder() + "Tellaris.ini': cannot be read");
    EXPECT_EQ(missing.problems.back().message(), "Orvelle.ini: '" + home.folder() + "Orvelle.ini': cannot be read");
}

TEST_F(CheckConfigurationTest, NegativeConnectionsAreNamedAndReadAsARunUsesThem) {
    const auto c = check(goodSettings + "MAXCONNECTIONS=-1\n", goodBook);
    ASSERT_EQ(c.problems.size(), 1u) << Messages(c);
    EXPECT_EQ(c.problems[0].message(), "Tellaris.ini line 5: MAXCONNECTIONS=-1: below 0: a run uses 5");
    // The returned settings hold the replacement, not the -1 that was read, and so agree with the
    // "a run uses 5" of the message.
    EXPECT_EQ(c.settings.MAXCONNECTIONS, 5);
}

TEST_F(CheckConfigurationTest, AStepPauseOutsideItsRangeIsNamedAndReadAsARunUsesIt) {
    const auto c = check(goodSettings + "STEPPAUSE=250\n", goodBook);
    ASSERT_EQ(c.problems.size(), 1u) << Messages(c);
    EXPECT_EQ(c.problems[0].message(), "Tellaris.ini line 5: STEPPAUSE=250: outside 0 to 100: a run uses 2");
    EXPECT_EQ(c.settings.STEPPAUSE, 2);

    // Zero is the lower end of the range and a real choice, so it stays 0 and is not taken for an
    // unset key that falls back to 2.
    const auto none = check(goodSettings + "STEPPAUSE=0\n", goodBook);
    EXPECT_TRUE(none.problems.empty()) << Messages(none);
    EXPECT_EQ(none.settings.STEPPAUSE, 0);

    // With the key misspelt the pause stays at its default, so the 0 the user wrote has no effect;
    // the message has to say which value applies instead.
    const auto misspelt = check(goodSettings + "STEPPAUS=0\n", goodBook);
    ASSERT_EQ(misspelt.problems.size(), 1u) << Messages(misspelt);
    EXPECT_EQ(
        misspelt.problems[0].message(),
        "Tellaris.ini line 5: STEPPAUS=0: unknown key, which a run ignores; probably STEPPAUSE is meant, which is "
        "then not set: every visit of a session pauses 2 ms");
}

// The check names a port exactly when a run leaves its location out: the run's one rule of the range.
TEST_F(CheckConfigurationTest, APortIsNamedExactlyWhenARunLeavesItsLocationOut) {
    // The four ports stand on either side of both ends of the range: 0 and 65536 just outside, 1
    // and 65535 just inside.
    for (const auto& [port, named] :
         {std::pair{"1", false}, std::pair{"65535", false}, std::pair{"0", true}, std::pair{"65536", true}}) {
        const auto c =
            check(goodSettings,
                  "BREVANT\n[LOCATION]\nLOCATIONCODE=1\nIPNUMBER=127.0.0.1\nPORTNUMBER=" + std::string(port) + "\n");
        // Asks only whether this one text occurs, so the case does not depend on what else the
        // check may say about the port.
        EXPECT_EQ(Messages(c).find("not a port 1 to 65535") != std::string::npos, named) << port << "\n" << Messages(c);
    }
}

TEST_F(CheckConfigurationTest, TheStatusMailAndTheMetricsFileAreCheckedAsTheyWillBeUsed) {
    // The folder of the metrics file must exist beforehand, since the check reports a missing one
    // and does not make it.
    std::filesystem::create_directories(home.path() / "textfile");
    const std::string book = "BREVANT\n[LOCATION]\nLOCATIONCODE=007\nIPNUMBER=127.0.0.1\nPORTNUMBER=4001\n";
    const auto good = check(goodSettings +
                                "STATUSMAILTO=office@example.org, watch@example.org\n"
                                "STATUSMAILFROM=tellaris@example.org\nMETRICSFILE=textfile/tellaris.prom\n",
                            book);
    EXPECT_TRUE(good.problems.empty()) << Messages(good);

    const auto bad = check(
        "[Tellaris]\nDATAPATH=data\nBACKUPDATAPATH=backup\n"
        "STATUSMAILTO=office@example.org;night watch\n"
        "METRICSFILE=nowhere/tellaris.prom\n",
        book);
    EXPECT_EQ(Messages(bad),
              "Tellaris.ini line 4: STATUSMAILTO=office@example.org;night watch: no SMTPSERVER is set; tellaris-cli "
              "--status --mail sends nothing\n"
              "Tellaris.ini line 4: STATUSMAILTO=office@example.org;night watch: no STATUSMAILFROM is set; "
              "tellaris-cli --status --mail sends nothing\n"
              "Tellaris.ini line 4: STATUSMAILTO=office@example.org;night watch: 'night watch' is no mail address\n"
              "Tellaris.ini line 5: METRICSFILE=nowhere/tellaris.prom: its folder is not there: a run writes no "
              "metrics file\n");

    const auto collector = check(goodSettings + "METRICSFILE=textfile/tellaris.txt\nMETRICSFIL=x\n", book);
    EXPECT_EQ(Messages(collector),
              "Tellaris.ini line 5: METRICSFILE=textfile/tellaris.txt: does not end in .prom, so node_exporter's "
              "textfile collector passes it over\n"
              "Tellaris.ini line 6: METRICSFIL=x: unknown key, which a run ignores; probably METRICSFILE is meant, "
              "which line 5 sets\n");
    // The rename of the metrics file would replace the book.
    const auto own = check(goodSettings + "METRICSFILE=Orvelle.ini\n", book);
    EXPECT_EQ(
        Messages(own),
        "Tellaris.ini line 5: METRICSFILE=Orvelle.ini: is the program folder's own Orvelle.ini: a run writes only "
        "files of its own, and stops before calling any logger\n"
        "Tellaris.ini line 5: METRICSFILE=Orvelle.ini: does not end in .prom, so node_exporter's textfile "
        "collector passes it over\n");
}

TEST_F(CheckConfigurationTest, ACodeThatCannotNameAFolderIsNamedAndNothingIsProbedOutside) {
    // The backup folder has to exist for "../ESCAPE1" below it to lead anywhere: a probe of that
    // path would then land in the program folder, where the test looks for it.
    std::filesystem::create_directories(home.path() / "backup");
    const auto c = check(goodSettings,
                         "BREVANT\n[LOCATION]\nNAME=Bridge\nLOCATIONCODE=../ESCAPE1\nIPNUMBER=127.0.0.1\n"
                         "PORTNUMBER=4001\n[LOCATION]\nLOCATIONCODE=..\nIPNUMBER=127.0.0.1\nPORTNUMBER=4002\n"
                         "[LOCATION]\nLOCATIONCODE=..\nIPNUMBER=127.0.0.1\nPORTNUMBER=4003\n");
    const std::string unusable = "not usable as a folder name: a run leaves the location unchecked and never calls it";
    // Three problems, not four: locations 2 and 3 share the code "..", but a code that cannot be
    // used is not reported as a duplicate too.
    ASSERT_EQ(c.problems.size(), 3u) << Messages(c);
    EXPECT_EQ(c.problems[0].message(),
              "Orvelle.ini line 4, location 1 (Bridge [../ESCAPE1]): LOCATIONCODE=../ESCAPE1: " + unusable);
    EXPECT_EQ(c.problems[1].message(), "Orvelle.ini line 8, location 2 ([..]): LOCATIONCODE=..: " + unusable);
    EXPECT_EQ(c.problems[2].message(), "Orvelle.ini line 12, location 3 ([..]): LOCATIONCODE=..: " + unusable);
    // Only the backup folder itself holds anything, and nothing was written in the program folder.
    EXPECT_FALSE(std::filesystem::exists(home.path() / "ESCAPE1"));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(home.path()))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives its entries in no set order. Sorting by byte puts the capitals
    // first, so "backup" comes last.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Orvelle.ini", "Tellaris.ini", "backup"}));
}

TEST_F(CheckConfigurationTest, TheLocationBeyondTheTableIsNamedOnce) {
    std::string book = "BREVANT\n";
    for (int k = 1; k <= 1002; ++k) {
        book += "[LOCATION]\nLOCATIONCODE=" + std::to_string(k) +
                "\nIPNUMBER=127.0.0.1\nPORTNUMBER=" + std::to_string(4000 + k) + "\n";
    }
    // Lands in location 1002, the last one opened. If the check let later keys overwrite those of
    // the first surplus location, this name would turn up in the message for 1001.
    book += "NAME=Late Gate\n";
    const auto c = check(goodSettings, book);
    ASSERT_EQ(c.problems.size(), 1u) << Messages(c);
    // Location 1001 opens on 2 + 4 * 1000 = 4002.
    EXPECT_EQ(c.problems[0].line, 2u + 4 * 1000);
    EXPECT_NE(c.problems[0].text.find("beyond the first 1000"), std::string::npos);
    EXPECT_EQ(c.locations.size(), 1000u);
    // The first one left out is named by its own keys, not by those of a later one.
    EXPECT_EQ(c.problems[0].message(),
              "Orvelle.ini line 4002: location 1001 ([1001]) and 1 more beyond the first 1000: a run stops reading "
              "Orvelle.ini here and never calls them");
}

// A book whose lines end in a CR alone is one line to a run: it lists no location, and the check says why.
TEST_F(CheckConfigurationTest, ABookOfBareCrLineEndsIsNamedWithTheLocationsItLacks) {
    const auto c = check(goodSettings, "BREVANT\r[LOCATION]\rLOCATIONCODE=1\rIPNUMBER=127.0.0.1\rPORTNUMBER=4001\r\r");
    EXPECT_EQ(Messages(c),
              "Orvelle.ini line 1: 5 line ends of a CR alone, which a run does not take as line ends: the lines "
              "around them read as one line\n"
              "Orvelle.ini: no [LOCATION] line: a run lists no location\n");
    // The check must not be cleverer than a run and split at the CRs, or it would list a location
    // that a run never sees.
    EXPECT_TRUE(c.locations.empty());
    // A CR LF book reads as its LF twin; one stray CR in it is named on its line.
    const auto mixed = check(goodSettings,
                             "BREVANT\r\n[LOCATION]\r\nLOCATIONCODE=1\r\nNAME=a\rb\r\n"
                             "IPNUMBER=127.0.0.1\r\nPORTNUMBER=4001\r\n");
    EXPECT_EQ(Messages(mixed),
              "Orvelle.ini line 4: 1 line end of a CR alone, which a run does not take as line ends: the lines "
              "around it read as one line\n");
}

TEST_F(CheckConfigurationTest, AMisspeltKeySaysWhichKeyIsMeantAndWhatFollowsWithoutIt) {
    struct Case {
        const char* what;
        std::string settings, book;
        std::string message;
    };
    const std::string location = "BREVANT\n[LOCATION]\nLOCATIONCODE=007\nIPNUMBER=127.0.0.1\nPORTNUMBER=4001\n";
    const Case cases[] = {
        {"a key of the book with an effect", goodSettings, location + "AUTOSELCT=1\n",
         "Orvelle.ini line 6, location 1 ([007]): AUTOSELCT=1: unknown key, which a run ignores; probably AUTOSELECT "
         "is "
         "meant, which is then not set: the location is not pre-checked in the window"},
        {"the meant key set on a later line", goodSettings, location + "AUTOSTRT=1\nAUTOSTART=1\n",
         "Orvelle.ini line 6, location 1 ([007]): AUTOSTRT=1: unknown key, which a run ignores; probably AUTOSTART is "
         "meant, which line 7 sets"},
        {"the meant key of another location", goodSettings,
         location + "TIMESINC=1\n[LOCATION]\nLOCATIONCODE=008\nIPNUMBER=127.0.0.1\nPORTNUMBER=4002\nTIMESYNC=1\n",
         "Orvelle.ini line 6, location 1 ([007]): TIMESINC=1: unknown key, which a run ignores; probably TIMESYNC is "
         "meant, which is then not set: the logger's clock is not set"},
        {"a setting", goodSettings + "MAXCONECTIONS=4\n", location,
         "Tellaris.ini line 5: MAXCONECTIONS=4: unknown key, which a run ignores; probably MAXCONNECTIONS is meant, "
         "which is "
         "then not set: a run calls 5 locations at a time"},
        {"a key far from every known one", goodSettings, location + "COLOUR=red\n",
         "Orvelle.ini line 6, location 1 ([007]): COLOUR=red: unknown key, which a run ignores; the nearest known key "
         "is "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto result = check(c.settings, c.book);
        ASSERT_EQ(result.problems.size(), 1u) << Messages(result);
        // Compares only as much as the case gives, because the COLOUR message goes on to name a
        // key that the case leaves open. When a message is shorter than expected, substr returns
        // all of it and the comparison fails.
        EXPECT_EQ(result.problems.front().message().substr(0, c.message.size()), c.message) << Messages(result);
    }
}

TEST(NearestKeyTest, FindsTheKeyWithTheFewestEdits) {
    // BACKUPPATH is the close call: four inserted letters make it BACKUPDATAPATH, while DATAPATH
    // is five edits away. REDAIL has two letters swapped, and DATPATH lacks one letter of
    // DATAPATH.
    const std::vector<std::string> known = {"DATAPATH", "BACKUPDATAPATH", "REDIAL", "RXTIMEOUT"};
    EXPECT_EQ(NearestKey("RXTIMOUT", known), "RXTIMEOUT");
    EXPECT_EQ(NearestKey("BACKUPPATH", known), "BACKUPDATAPATH");
    EXPECT_EQ(NearestKey("REDAIL", known), "REDIAL");
    EXPECT_EQ(NearestKey("DATPATH", known), "DATAPATH");
}

}  // namespace
}  // namespace tellaris
