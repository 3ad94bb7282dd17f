/*
 * Puts settings files into a temporary home folder, runs ReadSettings on the test context and
 * checks three things together: the returned flag, the settings fields and the messages shown.
 * False means only that the marker line is missing, and then no message appears. A missing file or
 * a bad line still gives true, with one message unless SwitchA is set, and ends the reading early.
 * The value tables go through FieldText, so one test body can compare text and number fields
 * alike. Settings and messages live in the fixture's context and pile up over repeated reads
 * within one test.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "fakes/more/case_name.h"
#include "fakes/fake_platform.h"
#include "fakes/more/run_program.h"
#include "startup/startup.h"

namespace tellaris {
namespace {

// A settings field as text, so that one table can check any of them.
std::string FieldText(const Settings& s, const std::string& key) {
    if (key == "DATAPATH") return s.DATAPATH;
    if (key == "BACKUPDATAPATH") return s.BACKUPDATAPATH;
    if (key == "REDIAL") return std::to_string(s.REDIAL);
    if (key == "RXTIMEOUT") return std::to_string(s.RXTIMEOUT);
    if (key == "MAXCONNECTIONS") return std::to_string(s.MAXCONNECTIONS);
    if (key == "STEPPAUSE") return std::to_string(s.STEPPAUSE);
    if (key == "LANGUAGE") return s.LANGUAGE;
    if (key == "SMTPSERVER") return s.SMTPSERVER;
    if (key == "SMTPUID") return s.SMTPUID;
    if (key == "SMTPPWD") return s.SMTPPWD;
    if (key == "STATUSMAILTO") return s.STATUSMAILTO;
    if (key == "STATUSMAILFROM") return s.STATUSMAILFROM;
    if (key == "METRICSFILE") return s.METRICSFILE;
    // The recorded failure is what catches a mistyped key. The empty string returned after it
    // would otherwise pass in rows that expect an empty value.
    ADD_FAILURE() << "no field " << key;
    return {};
}

class SettingsFileTest : public ::testing::Test {
protected:
    // Reads into the context as it stands, so fields set beforehand and messages from an earlier
    // read are still there. A test that reads more than once has to reset whatever it checks.
    bool Read(const std::string& bytes) {
        t.home.write("Tellaris.ini", bytes);
        return ReadSettings(t.ctx);
    }
    const Settings& settings() const { return t.ctx.settings; }
    const std::vector<std::string>& shown() const { return t.messages.shown; }

    test::TestContext t;
};

// One row of the value table. The expected value is decimal text for number fields, because
// FieldText turns them into strings: a time-out of 60 is compared as "60".
struct ValueCase {
    const char* file;  // after the marker line
    const char* key;
    const char* expected;
};

class SettingsValue : public SettingsFileTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(SettingsValue, IsReadByTheLineRules) {
    const auto& c = GetParam();
    // The marker is put in front here, so a row holds only the lines under test. A false result
    // stops the test, since no field would have been read.
    ASSERT_TRUE(Read(std::string("[TELLARIS]\n") + c.file));
    // The streamed part is evaluated only when the check fails, which means the list has an entry,
    // so front() is not called on an empty list.
    EXPECT_TRUE(shown().empty()) << shown().front();
    EXPECT_EQ(FieldText(settings(), c.key), c.expected) << c.file;
}

// Some rows pin down how a line is taken apart. The first "=" splits it, so "LANGUAGE == NL" gives
// "= NL". A "{" ends the value, and a "=" behind it does not count. Tabs drop out even inside a
// value: "N\tL" gives "NL". An unknown key is passed over without a message, and of two lines with
// the same key the last one wins. Ranges apply to the rounded number: 254.6 becomes 255 and fits
// REDIAL, and -0.4 becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsValue,
    ::testing::Values(
        // Keys and values are case-blind and upper-cased; the two folders keep their case.
        ValueCase{"datapath = /Srv/Data {where the files go\n", "DATAPATH", "/Srv/Data"},
        ValueCase{"BackupDataPath=backup/Mixed\n", "BACKUPDATAPATH", "backup/Mixed"},
        // So do the metrics file and the status mail's addresses.
        ValueCase{"metricsfile = /var/lib/Node/tellaris.prom\n", "METRICSFILE", "/var/lib/Node/tellaris.prom"},
        ValueCase{"StatusMailTo = Office@Example.org; Night.Watch@example.org\n", "STATUSMAILTO",
                  "Office@Example.org; Night.Watch@example.org"},
        ValueCase{"STATUSMAILFROM = Tellaris@Example.org\n", "STATUSMAILFROM", "Tellaris@Example.org"},
        ValueCase{"language = dl\n", "LANGUAGE", "DL"}, ValueCase{"SMTPPWD = SeCreT\n", "SMTPPWD", "SECRET"},
        ValueCase{"smtpuid = Mailer\n", "SMTPUID", "MAILER"},
        ValueCase{"SMTPSERVER = mail.example.org:2525\n", "SMTPSERVER", "MAIL.EXAMPLE.ORG:2525"},
        ValueCase{"LANGUAGE =\n", "LANGUAGE", ""}, ValueCase{"LANGUAGE == NL\n", "LANGUAGE", "= NL"},
        ValueCase{"LANGUAGE = NL { a = b }\n", "LANGUAGE", "NL"}, ValueCase{"LANGUAGE = N\tL\n", "LANGUAGE", "NL"},
        ValueCase{"\tLANGUAGE\t= NL\t\n", "LANGUAGE", "NL"},
        ValueCase{"LANGUAGE = NL\nLANGUAGE = FR\n", "LANGUAGE", "FR"},
        ValueCase{"COLOUR = RED\nLANGUAGE = NL\n", "LANGUAGE", "NL"},
        // Sections carry no meaning; a value holding "[" and "]" makes its line a section line.
        ValueCase{"[MAIL]\nLANGUAGE = NL\n[OTHER]\n", "LANGUAGE", "NL"}, ValueCase{"LANGUAGE = [NL]\n", "LANGUAGE", ""},
        ValueCase{"LANGUAGE = NL]\n", "LANGUAGE", "NL]"},
        // Blank lines (spaces only) are skipped anywhere.
        ValueCase{"\n   \nLANGUAGE = NL\n\n", "LANGUAGE", "NL"},
        // The reply time-out lies in 2..60 or becomes 2.
        ValueCase{"RXTIMEOUT = 1\n", "RXTIMEOUT", "2"}, ValueCase{"RXTIMEOUT = 61\n", "RXTIMEOUT", "2"},
        ValueCase{"RXTIMEOUT = 60\n", "RXTIMEOUT", "60"}, ValueCase{"RXTIMEOUT = -5\n", "RXTIMEOUT", "2"},
        ValueCase{"LANGUAGE = NL\n", "RXTIMEOUT", "2"},
        // Numbers go to the nearest whole number, an exact half to the even one.
        ValueCase{"RXTIMEOUT = 10.5\n", "RXTIMEOUT", "10"}, ValueCase{"RXTIMEOUT = 11.5\n", "RXTIMEOUT", "12"},
        ValueCase{"REDIAL = 2.5\n", "REDIAL", "2"}, ValueCase{"REDIAL = 3.5\n", "REDIAL", "4"},
        ValueCase{"REDIAL = 255\n", "REDIAL", "255"}, ValueCase{"REDIAL = 254.6\n", "REDIAL", "255"},
        ValueCase{"REDIAL = -0.4\n", "REDIAL", "0"},
        ValueCase{"MAXCONNECTIONS = 12.5 {connections\n", "MAXCONNECTIONS", "12"},
        ValueCase{"MAXCONNECTIONS = 32767\n", "MAXCONNECTIONS", "32767"},
        ValueCase{"MAXCONNECTIONS = -3\n", "MAXCONNECTIONS", "-3"},
        // The pause of each visit lies in 0..100 ms or is the 2 ms loggers are used to.
        ValueCase{"LANGUAGE = NL\n", "STEPPAUSE", "2"}, ValueCase{"STEPPAUSE = 0\n", "STEPPAUSE", "0"},
        ValueCase{"STEPPAUSE = 100\n", "STEPPAUSE", "100"}, ValueCase{"STEPPAUSE = 101\n", "STEPPAUSE", "2"},
        ValueCase{"STEPPAUSE = -1\n", "STEPPAUSE", "2"}, ValueCase{"steppause = 4.5 {ms\n", "STEPPAUSE", "4"},
        // Lines may end in CR LF; the CR is no part of the value.
        ValueCase{"LANGUAGE = NL\r\nDATAPATH = /d\r\n", "DATAPATH", "/d"},
        ValueCase{"LANGUAGE = NL\r\nDATAPATH = /d\r\n", "LANGUAGE", "NL"}, ValueCase{"REDIAL = 4\r\n", "REDIAL", "4"}),
    test::NumberedBy([](const ValueCase& c) { return std::string(c.file); }));

// The marker word may stand among other text, as in "; tellaris settings". That line has no "=",
// yet it gives no message, so it is not read as a settings line.
TEST_F(SettingsFileTest, MarkerLineIsTheFirstNonBlankLineInAnyCase) {
    EXPECT_TRUE(Read("\n  \n; tellaris settings\r\nLANGUAGE = NL\n"));
    EXPECT_EQ(settings().LANGUAGE, "NL");
    EXPECT_TRUE(shown().empty());
}

struct MarkerCase {
    const char* file;
};

class SettingsWithoutMarker : public SettingsFileTest, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(SettingsWithoutMarker, ReportsFalseAndReadsNothing) {
    EXPECT_FALSE(Read(GetParam().file));
    EXPECT_EQ(settings().LANGUAGE, "");
    // A 0 shows that the time-out rule did not run either; it would have made this 2.
    EXPECT_EQ(settings().RXTIMEOUT, 0);
    EXPECT_TRUE(shown().empty());  // the message is start-up's to show
}

// The word must stand unbroken on the first line that is not blank. A comment or a section line in
// front of it uses up that place, even when the marker follows directly below.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsWithoutMarker,
                         ::testing::Values(MarkerCase{"LANGUAGE = NL\nTELLARIS\n"},
                                           MarkerCase{"{ settings }\nTELLARIS\nLANGUAGE = NL\n"},
                                           MarkerCase{"\n[SETTINGS]\nTELLARIS\nLANGUAGE = NL\n"},
                                           // A tab is no blank: a line of tabs is not skipped.
                                           MarkerCase{"\t\nTELLARIS\nLANGUAGE = NL\n"},
                                           MarkerCase{"TELLARI S\nLANGUAGE = NL\n"}),
                         test::NumberedBy([](const MarkerCase& c) { return std::string(c.file); }));

TEST_F(SettingsFileTest, EmptyOrBlankFileIsAcceptedWithValuesAsBefore) {
    for (const char* file : {"", "\n   \n\r\n"}) {
        // Both passes share one context, so the second must not start with what the first one
        // left.
        t.ctx.settings = Settings{};
        t.ctx.settings.LANGUAGE = "NL";
        // A value no line in the file sets, there to show that REDIAL is cleared while LANGUAGE is
        // kept.
        t.ctx.settings.REDIAL = 9;
        EXPECT_TRUE(Read(file));
        EXPECT_EQ(settings().LANGUAGE, "NL");
        EXPECT_EQ(settings().REDIAL, 0);  // set before reading
        // The time-out rule runs at the end of a complete reading, even one without any lines, and
        // turns 0 into 2.
        EXPECT_EQ(settings().RXTIMEOUT, 2);
        EXPECT_TRUE(shown().empty());
    }
}

TEST_F(SettingsFileTest, MissingFileIsReportedNamingItAndReadingEnds) {
    t.ctx.settings.REDIAL = 9;
    // Calls the reader directly because Read would create the file. The result is true: a missing
    // file is told by its message, not by the flag that stands for a missing marker.
    EXPECT_TRUE(ReadSettings(t.ctx));
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_NE(shown()[0].find(t.home.folder() + "Tellaris.ini"), std::string::npos) << shown()[0];
    EXPECT_EQ(settings().REDIAL, 0);
    EXPECT_EQ(settings().RXTIMEOUT, 0);  // the time-out rule is not applied
}

// The bad line comes without its line end, which the test adds. The second text needs to be only a
// part of the message, so a row can check the value alone.
struct ErrorCase {
    const char* badLine;
    const char* inMessage;
};

class SettingsError : public SettingsFileTest, public ::testing::WithParamInterface<ErrorCase> {};

// The bad line stands on line 3: what stands above it is kept, nothing below it is read.
TEST_P(SettingsError, EndsTheReadingWithAMessageNamingLineAndValue) {
    const auto& c = GetParam();
    EXPECT_TRUE(Read(std::string("TELLARIS\nLANGUAGE = NL\n") + c.badLine + "\nSMTPSERVER = MAIL\nRXTIMEOUT = 9\n"));
    ASSERT_EQ(shown().size(), 1u);
    const std::string& message = shown()[0];
    EXPECT_NE(message.find("Tellaris.ini line 3"), std::string::npos) << message;
    EXPECT_NE(message.find(c.inMessage), std::string::npos) << message;
    EXPECT_EQ(settings().LANGUAGE, "NL");
    EXPECT_EQ(settings().SMTPSERVER, "");
    // Tells three outcomes apart: 9 if the last line had been read, 2 if only the time-out rule
    // had run, and 0 because the reading ended before both.
    EXPECT_EQ(settings().RXTIMEOUT, 0);
}

// A number that does not fit its field is an error, while a time-out that fits but lies outside
// 2..60 is quietly replaced: 61 becomes 2, but 3000000000 ends the reading. 255.5 rounds to the
// even 256 and so exceeds REDIAL's 255. An empty value is allowed for text but not for a number.
// Values are quoted after upper-casing, hence 'TEN', and after tabs are dropped, hence '' for a
// line of two tabs. A line starting with "{" is an error, not a skipped comment.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsError,
    ::testing::Values(ErrorCase{"REDIAL = 300", "REDIAL value '300' is not a whole number 0 to 255"},
                      ErrorCase{"REDIAL = 255.5", "REDIAL value '255.5'"}, ErrorCase{"REDIAL =", "REDIAL value ''"},
                      ErrorCase{"redial = ten", "REDIAL value 'TEN'"}, ErrorCase{"REDIAL = -1", "REDIAL value '-1'"},
                      ErrorCase{"RXTIMEOUT = 3000000000", "RXTIMEOUT value '3000000000'"},
                      ErrorCase{"RXTIMEOUT = 1,5", "RXTIMEOUT value '1,5'"},
                      ErrorCase{"MAXCONNECTIONS = 40000",
                                "MAXCONNECTIONS value '40000' is not a whole number -32768 to 32767"},
                      ErrorCase{"MAXCONNECTIONS = 5 5", "MAXCONNECTIONS value '5 5'"},
                      ErrorCase{"JUST SOME TEXT", "'JUST SOME TEXT'"}, ErrorCase{"\t\t", "''"},
                      ErrorCase{"{ a comment line", "'{ a comment line'"},
                      ErrorCase{"{ old } LANGUAGE = FR", "comment"}),
    test::NumberedBy([](const ErrorCase& c) { return std::string(c.badLine); }));

TEST_F(SettingsFileTest, ABadPasswordLineIsNamedButNotRepeated) {
    // Two ways for the line to go wrong: no "=" at all, and a comment in front of a lower-case
    // key. Both must still be recognised as the password line.
    for (const char* line : {"SMTPPWD hunter2", "{ old } smtppwd = hunter2"}) {
        // The second pass would otherwise count the first pass's message too and fail on the size
        // check.
        t.messages.shown.clear();
        Read(std::string("TELLARIS\n") + line + "\n");
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_NE(shown()[0].find("Tellaris.ini line 2: the SMTPPWD line"), std::string::npos) << shown()[0];
        EXPECT_EQ(shown()[0].find("hunter2"), std::string::npos) << shown()[0];
    }
}

TEST_F(SettingsFileTest, ErrorsAreSilentWithAutoStartButStillEndTheReading) {
    t.ctx.settings.SwitchA = true;
    // The flag is the same as with a message shown, so a caller cannot tell from it that the
    // reading broke off.
    EXPECT_TRUE(Read("TELLARIS\nREDIAL = 300\nLANGUAGE = NL\n"));
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(settings().LANGUAGE, "");
}

TEST_F(SettingsFileTest, ReadingLeavesTheFileAsItWas) {
    // Mixes both line ends, a tab, a comment and a bad line, so that any tidying up written back
    // to the file would change these bytes.
    const std::string bytes = "[TELLARIS]\r\ndatapath = Data\t/x {c\r\nREDIAL = 300\n";
    Read(bytes);
    EXPECT_EQ(t.home.read("Tellaris.ini"), bytes);
}

// A locale whose decimal sign is a comma, as the operators' own locales have; it is built for the test,
// since a test machine may have none installed. The front ends take the locale from the environment.
class CommaDecimalLocale {
public:
    CommaDecimalLocale() {
        folder.write("comma.def",
                     "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n");
        // The source describes only the number category, so localedef has warnings to give; "-c"
        // makes it write the locale in spite of them.
        test::RunProgram("/usr/bin/localedef",
                         {"-c", "-i", folder.folder() + "comma.def", "-f", "ANSI_X3.4-1968", folder.folder() + "comma"},
                         {}, folder.folder());
        ::setenv("LOCPATH", folder.folder().c_str(), 1);
        // LOCPATH has to be set before this call, since the C library looks the name up there. A
        // null result means the locale could not be loaded, and the test then skips itself.
        active = std::setlocale(LC_NUMERIC, "comma") != nullptr;
    }
    // Locale and environment belong to the whole process, so later tests would inherit the comma.
    // This body runs before the folder member is destroyed.
    ~CommaDecimalLocale() {
        std::setlocale(LC_NUMERIC, "C");
        ::unsetenv("LOCPATH");
    }
    test::TempDir folder;
    bool active = false;
};

TEST_F(SettingsFileTest, FractionsReadTheSameWhateverTheLocale) {
    CommaDecimalLocale locale;
    if (!locale.active) GTEST_SKIP() << "no locale with a decimal comma could be made";
    // A parser that follows the locale would stop at the dot. Both fractions round up, so cutting
    // them off would show as 3 and 10 instead of 4 and 11.
    ASSERT_TRUE(Read("TELLARIS\nREDIAL = 3.7\nRXTIMEOUT = 10.6\n"));
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(settings().REDIAL, 4);
    EXPECT_EQ(settings().RXTIMEOUT, 11);
}

}  // namespace
}  // namespace tellaris
