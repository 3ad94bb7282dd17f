/*
 * Checks how ReadLocationBook turns the text of Orvelle.ini into entries of the location table.
 * Each test writes a book into the temporary home folder, reads it and looks at the fields, the
 * location count and the messages shown. The first line must hold the marker, or the reading
 * returns false; a missing file, a bad value or too many locations give a message but still return
 * true. Values follow rules that differ by field, which the two parameter tables set out case by
 * case. Every reading starts by resetting the table and the list, so nothing from an earlier book
 * remains.
 */
#include <gtest/gtest.h>

#include <string>

#include "fakes/more/case_name.h"
#include "fakes/fake_platform.h"
#include "startup/startup.h"

namespace tellaris {
namespace {

// A Location field as text, so that one table can check fields of every type.
std::string FieldText(const Location& l, const std::string& key) {
    if (key == "LOCATIONCODE") return l.LOCATIONCODE;
    if (key == "NAME") return l.NAME;
    if (key == "TEU") return l.TEU;
    if (key == "TODAY") return l.TODAY;
    if (key == "CHECKDAYS") return l.CHECKDAYS;
    if (key == "MTYPE1") return l.MTYPE1;
    if (key == "SUBBAKPATH") return l.SUBBAKPATH;
    if (key == "EFROM") return l.EFROM;
    if (key == "EDESCRIPTION") return l.EDESCRIPTION;
    if (key == "SENDMAIL") return std::to_string(l.SENDMAIL);
    if (key == "DELETEFILE") return std::to_string(l.DELETEFILE);
    if (key == "ANALYSEMAIL") return std::to_string(l.ANALYSEMAIL);
    if (key == "COLUMN1") return std::to_string(l.COLUMN1);
    if (key == "COLUMN4") return std::to_string(l.COLUMN4);
    if (key == "CHANNELCOR1") return std::to_string(l.CHANNELCOR1);
    if (key == "CHANNELCOR4") return std::to_string(l.CHANNELCOR4);
    if (key == "CHANNELTYPE1") return std::to_string(l.CHANNELTYPE1);
    if (key == "CHANNELTYPE2") return std::to_string(l.CHANNELTYPE2);
    if (key == "SENSORTYPE1") return std::to_string(l.SENSORTYPE1);
    if (key == "SENSORTYPE2") return std::to_string(l.SENSORTYPE2);
    // Without this failure a misspelt key would give an empty text and pass wherever the expected
    // value is empty too.
    ADD_FAILURE() << "no field " << key;
    return {};
}

class BookTest : public ::testing::Test {
protected:
    // Leaves the book in the home folder, where ReadLocationBook looks for it. The result tells
    // only whether the marker was found; whether the lines were good has to be seen from shown()
    // and count().
    bool Read(const std::string& bytes) {
        t.home.write("Orvelle.ini", bytes);
        return ReadLocationBook(t.ctx);
    }
    int count() const { return t.ctx.table.LocationCount; }
    // Counts from 1, and also reaches entries beyond count(), which the test on resetting relies
    // on.
    Location& location(int k) { return t.ctx.table.location(k); }
    const std::vector<std::string>& shown() const { return t.messages.shown; }

    test::TestContext t;
};

// The block may hold several lines, so that a first line can set a value and a second show whether
// it is replaced, kept or put back to the default.
struct ValueCase {
    const char* block;  // the key lines of one location
    const char* key;
    const char* expected;
};

class BookValue : public BookTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(BookValue, IsStoredByTheValueRules) {
    const auto& c = GetParam();
    // The marker and one section line go in front, so the block always belongs to location 1.
    ASSERT_TRUE(Read(std::string("BREVANT\n[LOCATION]\n") + c.block + "\n"));
    // front() is evaluated only when the check fails, that is when there is a message, so an empty
    // list does no harm here.
    EXPECT_TRUE(shown().empty()) << shown().front();
    ASSERT_EQ(count(), 1);
    EXPECT_EQ(FieldText(location(1), c.key), c.expected) << c.block;
}

// A line is split at its first equals sign, so "A=B" survives as a value; a line without one
// changes nothing. Tabs vanish even inside a value, and "{" starts a comment that runs to the end
// of the line. A line with brackets in its value is not stored, which leaves "Old" in place.
// Unknown keys such as TUE are passed over without a message.
INSTANTIATE_TEST_SUITE_P(Text, BookValue,
                         ::testing::Values(
                             // Keys are case-blind and trimmed; values keep their case.
                             ValueCase{"NAME = Dam Square", "NAME", "Dam Square"},
                             ValueCase{"  naMe\t =  Dam  ", "NAME", "Dam"}, ValueCase{"NAME = D\ta\tm", "NAME", "Dam"},
                             ValueCase{"NAME = Dam { the old name", "NAME", "Dam"},
                             ValueCase{"NAME = Old\nNAME = New", "NAME", "New"},
                             ValueCase{"NAME = Old\nNAME", "NAME", "Old"},
                             ValueCase{"LOCATIONCODE = A=B", "LOCATIONCODE", "A=B"},
                             ValueCase{"NAME = Old\nNAME = Dam (north) [2]", "NAME", "Old"},
                             ValueCase{"TEU = 1\nTUE = 2", "TEU", "1"}, ValueCase{"COLOUR = red", "NAME", ""},
                             // An empty text value replaces the default, except for the data file mail fields.
                             ValueCase{"PLACE = x", "TODAY", "0"}, ValueCase{"TODAY =", "TODAY", ""},
                             ValueCase{"CHECKDAYS =", "CHECKDAYS", ""}, ValueCase{"PLACE = x", "MTYPE1", "0"},
                             ValueCase{"SUBBAKPATH = /srv/Backup/x", "SUBBAKPATH", "/srv/Backup/x"},
                             ValueCase{"EFROM = a@b.example\nEFROM =", "EFROM", "a@b.example"},
                             ValueCase{"EDESCRIPTION = Counts of today", "EDESCRIPTION", "Counts of today"}),
                         test::NumberedBy([](const ValueCase& c) { return std::string(c.block); }));

INSTANTIATE_TEST_SUITE_P(
    Numbers, BookValue,
    ::testing::Values(
        ValueCase{"PLACE = x", "SENDMAIL", "0"}, ValueCase{"SENDMAIL = 1", "SENDMAIL", "1"},
        ValueCase{"SENDMAIL = 1\nSENDMAIL =", "SENDMAIL", "1"}, ValueCase{"DELETEFILE = 254.5", "DELETEFILE", "254"},
        ValueCase{"ANALYSEMAIL = 2\nANALYSEMAIL =", "ANALYSEMAIL", "0"},
        ValueCase{"ANALYSEMAIL = 255", "ANALYSEMAIL", "255"}, ValueCase{"COLUMN1 = 1", "COLUMN1", "1"},
        ValueCase{"COLUMN4 = 1.5", "COLUMN4", "2"}, ValueCase{"COLUMN4 = 0.5", "COLUMN4", "0"},
        // Corrections: anything but a 16-bit whole number up to 999 gives 100.
        ValueCase{"PLACE = x", "CHANNELCOR1", "100"}, ValueCase{"CHANNELCOR1 = 1000", "CHANNELCOR1", "100"},
        ValueCase{"CHANNELCOR1 = 999", "CHANNELCOR1", "999"}, ValueCase{"CHANNELCOR1 = 999.4", "CHANNELCOR1", "999"},
        ValueCase{"CHANNELCOR1 = 999.5", "CHANNELCOR1", "100"}, ValueCase{"CHANNELCOR1 = -5", "CHANNELCOR1", "-5"},
        ValueCase{"CHANNELCOR1 = -32768", "CHANNELCOR1", "-32768"},
        ValueCase{"CHANNELCOR1 = -32769", "CHANNELCOR1", "100"},
        ValueCase{"CHANNELCOR1 = 50\nCHANNELCOR1 = abc", "CHANNELCOR1", "100"},
        ValueCase{"CHANNELCOR4 = 50\nCHANNELCOR4 =", "CHANNELCOR4", "100"},
        ValueCase{"CHANNELCOR4 = 80.5", "CHANNELCOR4", "80"},
        // Kinds: no 16-bit number gives the default; a number outside 0..255 leaves the field.
        ValueCase{"CHANNELTYPE2 =", "CHANNELTYPE2", "1"},
        ValueCase{"CHANNELTYPE2 = 0\nCHANNELTYPE2 = abc", "CHANNELTYPE2", "1"},
        ValueCase{"CHANNELTYPE1 = 5\nCHANNELTYPE1 = 40000", "CHANNELTYPE1", "0"},
        ValueCase{"CHANNELTYPE1 = 5\nCHANNELTYPE1 = 300", "CHANNELTYPE1", "5"},
        ValueCase{"CHANNELTYPE1 = 5\nCHANNELTYPE1 = -1", "CHANNELTYPE1", "5"},
        ValueCase{"SENSORTYPE1 = 3", "SENSORTYPE1", "3"}, ValueCase{"SENSORTYPE2 = 255", "SENSORTYPE2", "255"},
        ValueCase{"PLACE = x", "SENSORTYPE2", "1"}),
    test::NumberedBy([](const ValueCase& c) { return std::string(c.block); }));

// The marker may stand anywhere in the first line and in any case. A key before the first location
// line has no entry to go to and is dropped, and a book without locations is still a valid one.
TEST_F(BookTest, MarkerOnlyGivesNoLocationsAndNoMessage) {
    EXPECT_TRUE(Read("[Orvelle] brevant book\n\nNAME = Dam\n[OTHER]\n"));
    EXPECT_EQ(count(), 0);
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(t.ctx.list.rowCount(), 0);
}

TEST_F(BookTest, EveryLocationLineStartsALocationAndOtherSectionsDoNot) {
    EXPECT_TRUE(
        Read("BREVANT\n"
             "NAME = before any location\n"
             "[location]\n"
             "NAME = One\n"
             "[OTHER]\n"
             "PLACE = still one\n"
             "[LOCATION]\n"
             "\n"
             "[Location] second blank entry\n"
             "NAME = Three\n"
             "NAME = Three [LOCATION] too\n"
             "NAME = Four\n"));
    EXPECT_TRUE(shown().empty());
    // The fourth location comes from "NAME = Three [LOCATION] too": the section word counts
    // anywhere in a line, and that line then sets no name. [OTHER] does not close a location, so
    // the PLACE after it still goes to the first.
    ASSERT_EQ(count(), 4);
    EXPECT_EQ(location(1).NAME, "One");
    EXPECT_EQ(location(1).PLACE, "still one");
    EXPECT_EQ(location(2).NAME, "");
    EXPECT_EQ(location(2).TODAY, "0");
    EXPECT_EQ(location(3).NAME, "Three");
    EXPECT_EQ(location(4).NAME, "Four");
}

// A carriage return left in place would end up in the name or spoil the number. The last line has
// no line end at all and must still be read.
TEST_F(BookTest, CrLfLinesReadAsLfLines) {
    EXPECT_TRUE(Read("BREVANT\r\n[LOCATION]\r\nNAME = Dam\r\nCOLUMN1 = 1\r\n\r\n[LOCATION]\r\nNAME = Two"));
    ASSERT_EQ(count(), 2);
    EXPECT_EQ(location(1).NAME, "Dam");
    EXPECT_EQ(location(1).COLUMN1, 1);
    EXPECT_EQ(location(2).NAME, "Two");
}

struct NoMarkerCase {
    const char* file;
};

class BookWithoutMarker : public BookTest, public ::testing::WithParamInterface<NoMarkerCase> {};

// An existing file without the marker is the case that returns false. The locations in it are not
// read, not even when the marker follows on a later line.
TEST_P(BookWithoutMarker, ShowsTheMarkerMessageAndReportsFalse) {
    EXPECT_FALSE(Read(GetParam().file));
    EXPECT_EQ(shown(), std::vector<std::string>{"Orvelle.ini not found!"});
    EXPECT_EQ(count(), 0);
}

// In each case the first line lacks the marker: it is blank, holds a section, or the file is
// empty. A first line of only CR LF counts as blank as well.
INSTANTIATE_TEST_SUITE_P(Cases, BookWithoutMarker,
                         ::testing::Values(NoMarkerCase{"\nBREVANT\n[LOCATION]\nNAME = Dam\n"},
                                           NoMarkerCase{"[LOCATION]\nBREVANT\n"}, NoMarkerCase{""},
                                           NoMarkerCase{"\r\nBREVANT\r\n"}),
                         test::NumberedBy([](const NoMarkerCase& c) { return std::string(c.file); }));

// The A switch silences messages about single lines, but not this one, since without the marker
// there is no book to work with. "D" is not a language known here and gets the English text.
TEST_F(BookTest, MarkerMessageIsShownInTheBookLanguageAlsoWithAutoStart) {
    t.ctx.settings.SwitchA = true;
    const std::pair<const char*, const char*> cases[] = {
        {"NL", "Orvelle.ini niet gevonden!"},
        {"FR", "Orvelle.ini non trouvé ou endommagé"},
        {"DL", "Orvelle.ini nicht gefunden oder beschädigt"},
        {"D", "Orvelle.ini not found!"},
    };
    for (const auto& [language, message] : cases) {
        t.messages.shown.clear();
        t.ctx.settings.LANGUAGE = language;
        EXPECT_FALSE(Read("no marker\n"));
        EXPECT_EQ(shown(), std::vector<std::string>{message}) << language;
    }
}

// The second field is a part of the message, not the whole, so the cases fix the key and value
// named without repeating the full wording each time.
struct FailureCase {
    const char* badLine;
    const char* inMessage;
};

class BookFailure : public BookTest, public ::testing::WithParamInterface<FailureCase> {};

// The bad line is line 4: the location keeps what came before it, and nothing after it is read.
TEST_P(BookFailure, EndsTheReadingNamingLineKeyAndValue) {
    const auto& c = GetParam();
    // The result is true although the reading stops early: the marker was found, and the location
    // begun before the bad line stays in the table.
    EXPECT_TRUE(Read(std::string("BREVANT\n[LOCATION]\nNAME = Dam\n") + c.badLine +
                     "\nPLACE = Centre\n[LOCATION]\nNAME = Second\n"));
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_NE(shown()[0].find("Orvelle.ini line 4: "), std::string::npos) << shown()[0];
    EXPECT_NE(shown()[0].find(c.inMessage), std::string::npos) << shown()[0];
    ASSERT_EQ(count(), 1);
    EXPECT_EQ(location(1).NAME, "Dam");
    EXPECT_EQ(location(1).PLACE, "");
}

// Messages give the key in capitals however the book spells it. 255.5 is refused because it rounds
// to 256. An empty COLUMN1 is a failure, unlike an empty SENDMAIL. The last case has its equals
// sign after the start of a comment, which is an error; a comment line without one is ignored.
INSTANTIATE_TEST_SUITE_P(Cases, BookFailure,
                         ::testing::Values(FailureCase{"COLUMN1 =", "COLUMN1 value '' is not a whole number 0 to 255"},
                                           FailureCase{"column4 = yes", "COLUMN4 value 'yes'"},
                                           FailureCase{"SENDMAIL = 256", "SENDMAIL value '256'"},
                                           FailureCase{"CONVERTTOZIP = -1", "CONVERTTOZIP value '-1'"},
                                           FailureCase{"DELETEFILE = 255.5", "DELETEFILE value '255.5'"},
                                           FailureCase{"ANALYSEMAIL = x1", "ANALYSEMAIL value 'x1'"},
                                           FailureCase{"{ old } NAME = Other", "comment"}),
                         test::NamedBy([](const FailureCase& c) { return std::string(c.badLine); }));

// Only the message is left out. The reading still ends at the bad line, so the NAME below it is
// not stored and the location keeps an empty name.
TEST_F(BookTest, FailuresAreSilentWithAutoStart) {
    t.ctx.settings.SwitchA = true;
    EXPECT_TRUE(Read("BREVANT\n[LOCATION]\nCOLUMN1 = x\nNAME = Dam\n"));
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(location(1).NAME, "");
}

TEST_F(BookTest, CommentLinesWithoutEqualsAreIgnored) {
    EXPECT_TRUE(Read("BREVANT\n[LOCATION]\n{ the logger at the dam\nNAME = Dam\n"));
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(location(1).NAME, "Dam");
}

// Writes exactly two lines for each location after the marker line, which the expected line number
// in the test of 1001 locations depends on. The codes L1, L2 and so on show which entry a location
// landed in.
std::string BookOf(int locations) {
    std::string book = "BREVANT\n";
    for (int k = 1; k <= locations; ++k) book += "[LOCATION]\nLOCATIONCODE = L" + std::to_string(k) + "\n";
    return book;
}

// 1000 is the highest number accepted, and the last entry must be filled like the others.
TEST_F(BookTest, AThousandLocationsFit) {
    EXPECT_TRUE(Read(BookOf(1000)));
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(count(), 1000);
    EXPECT_EQ(location(1000).LOCATIONCODE, "L1000");
}

TEST_F(BookTest, TheThousandAndFirstLocationEndsTheReading) {
    EXPECT_TRUE(Read(BookOf(1001)));
    ASSERT_EQ(shown().size(), 1u);
    // Line 1 is the marker; location k starts on line 2k.
    EXPECT_NE(shown()[0].find("Orvelle.ini line 2002: more than 1000 locations"), std::string::npos) << shown()[0];
    // The extra location must not overwrite the last entry: L1000 is still there, and the one too
    // many appears only in LeftOut.
    EXPECT_EQ(count(), 1000);
    EXPECT_EQ(location(1000).LOCATIONCODE, "L1000");
    EXPECT_EQ(t.ctx.table.LeftOut, 1);
}

TEST_F(BookTest, CountsTheLocationsLeftOutAndForgetsThemAtTheNextReading) {
    t.ctx.settings.SwitchA = true;
    EXPECT_TRUE(Read(BookOf(1003)));
    EXPECT_TRUE(shown().empty());
    // 1003 less the 1000 that fit. Location lines are thus still counted after the limit has ended
    // the storing, and the count is kept even when the message is silenced.
    EXPECT_EQ(t.ctx.table.LeftOut, 3);
    EXPECT_TRUE(Read(BookOf(2)));
    EXPECT_EQ(t.ctx.table.LeftOut, 0);
}

TEST_F(BookTest, EveryEntryIsResetBeforeReading) {
    // Entries 7 and 1000 lie beyond the single location in the book. They must be reset too, or a
    // longer book read later could show old values in fields it does not set. The defaults differ
    // by field: empty text, 100 and "0".
    location(1).NAME = "stale";
    location(7).CHANNELCOR2 = 5;
    location(1000).TODAY = "1";
    t.ctx.list.addRow("stale row");
    EXPECT_TRUE(Read("BREVANT\n[LOCATION]\nPLACE = x\n"));
    EXPECT_EQ(location(1).NAME, "");
    EXPECT_EQ(location(7).CHANNELCOR2, 100);
    EXPECT_EQ(location(1000).TODAY, "0");
    EXPECT_EQ(t.ctx.list.rowCount(), 0);
}

TEST_F(BookTest, MissingBookIsReportedNamingItAndLeavesNoLocations) {
    // The count is set to 3 first, so that 0 afterwards proves it was reset although no file could
    // be opened.
    t.ctx.table.LocationCount = 3;
    // Called directly because Read would create the file. A missing book returns true, where an
    // empty one returns false with the marker message.
    EXPECT_TRUE(ReadLocationBook(t.ctx));
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_NE(shown()[0].find(t.home.folder() + "Orvelle.ini"), std::string::npos) << shown()[0];
    EXPECT_EQ(count(), 0);
}

TEST_F(BookTest, ReadingLeavesTheFileAsItWas) {
    // Mixes both line ends, a tab, an open comment and a value that fails, so that any tidying
    // written back to the file would show in the comparison.
    const std::string bytes = "BREVANT\r\n[LOCATION]\r\nname\t= Dam {x\r\nCOLUMN1 = \n";
    Read(bytes);
    EXPECT_EQ(t.home.read("Orvelle.ini"), bytes);
}

}  // namespace
}  // namespace tellaris
