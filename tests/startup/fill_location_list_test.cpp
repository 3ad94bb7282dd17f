/*
 * Checks how the location table becomes the list on screen: the row texts, which rows start out
 * checked, the backup folders made on the way and the faults reported. A test puts locations in
 * the table with Add, sets their fields, calls FillLocationList and reads the rows and the shown
 * messages back; row k belongs to location k. A fault in one location unchecks its own row and
 * leaves the later ones to be handled. GetLokaties is tested as the step that reads the book first
 * and then fills the list, and WindowTitle as a function of language, TDO switch and location
 * count.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fakes/more/case_name.h"
#include "fakes/fake_platform.h"
#include "fakes/more/fake_socket.h"
#include "startup/startup.h"
#include "startup/window_title.h"

namespace tellaris {
namespace {

namespace fs = std::filesystem;

// Holds a complete context with a temporary home folder, recorded messages and fake sockets.
// Nothing is filled in advance: the table starts without locations, and each test calls
// FillLocationList itself once the fields are set.
class FillListTest : public ::testing::Test {
protected:
    FillListTest() {
        t.ctx.platform.sockets = &sockets;
        // With room for connections and a factory at hand, an empty run.Ws after filling shows
        // that FillLocationList leaves the sockets alone, not that it had no means to make them.
        t.ctx.settings.MAXCONNECTIONS = 3;
        t.ctx.settings.BACKUPDATAPATH = t.home.folder() + "backup/";
    }

    // Raises LocationCount before using it, because locations are numbered from 1: the first call
    // fills location 1 and row 1. The reference points into the table itself, so fields set
    // through it after the call are seen by FillLocationList.
    Location& Add(const std::string& code) {
        Location& l = t.ctx.table.location(++t.ctx.table.LocationCount);
        l.LOCATIONCODE = code;
        return l;
    }
    const LocationList& list() const { return t.ctx.list; }
    const std::vector<std::string>& shown() const { return t.messages.shown; }

    // Declared before t because t.ctx keeps a pointer to it: members are destroyed in reverse
    // order, so the factory outlives the context.
    test::FakeSocketFactory sockets;
    test::TestContext t;
};

// CONNECTIONTYPE "3" is the TCP kind, whose address and port are shown. The second location has
// both filled in as well, but type "2" leaves the two columns blank.
TEST_F(FillListTest, RowsShowNamePlaceAndCodeAndTheAddressOnlyForTcp) {
    Location& dam = Add("AMS1");
    dam.NAME = "Dam";
    dam.PLACE = "Amsterdam";
    dam.IPNUMBER = "10.0.0.1";
    dam.PORTNUMBER = "4001";
    dam.CONNECTIONTYPE = "3";
    Location& modem = Add("UTR2");
    modem.NAME = "Dom";
    modem.PLACE = "Utrecht";
    modem.IPNUMBER = "10.0.0.2";
    modem.PORTNUMBER = "4002";
    modem.CONNECTIONTYPE = "2";
    Add("");
    FillLocationList(t.ctx);

    ASSERT_EQ(list().rowCount(), 3);
    EXPECT_EQ(list().text(1, Column::Name), "Dam Amsterdam [AMS1]");
    EXPECT_EQ(list().text(1, Column::IpNumber), "10.0.0.1");
    EXPECT_EQ(list().text(1, Column::Port), "4001");
    EXPECT_EQ(list().text(2, Column::Name), "Dom Utrecht [UTR2]");
    EXPECT_EQ(list().text(2, Column::IpNumber), "");
    EXPECT_EQ(list().text(2, Column::Port), "");
    // The blanks and brackets are fixed parts of the text: empty name, blank, empty place, blank,
    // then the brackets around an empty code.
    EXPECT_EQ(list().text(3, Column::Name), "  []");
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(t.ctx.run.Ws.size(), 0);  // the run makes the sockets
}

// One pairing of the A switch with the two selection fields. The fields stay text, as in the
// table, so that blanks, decimals and words can be tried too.
struct PreCheckCase {
    bool switchA;
    const char* autostart;
    const char* autoselect;
    bool checked;
};

class PreCheck : public FillListTest, public ::testing::WithParamInterface<PreCheckCase> {};

// With SwitchA on, AUTOSTART decides and AUTOSELECT is ignored; with it off, the roles are
// reversed. The value is compared as a number and only 1 checks the row: " 1.0" does, "2" does
// not.
TEST_P(PreCheck, ComesFromAutostartWithTheASwitchElseFromAutoselect) {
    const auto& c = GetParam();
    t.ctx.settings.SwitchA = c.switchA;
    Location& l = Add("C1");
    l.AUTOSTART = c.autostart;
    l.AUTOSELECT = c.autoselect;
    FillLocationList(t.ctx);
    EXPECT_EQ(list().checked(1), c.checked);
    // This carries weight mainly for the cases without the A switch, since the switch silences
    // faults anyway. There it proves that an empty AUTOSELECT is no fault and that "yes" in the
    // unused AUTOSTART is not examined.
    EXPECT_TRUE(shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, PreCheck,
                         ::testing::Values(PreCheckCase{true, "1", "0", true}, PreCheckCase{true, "0", "1", false},
                                           PreCheckCase{false, "0", "1", true}, PreCheckCase{false, "1", "0", false},
                                           PreCheckCase{false, "1", " 1.0", true}, PreCheckCase{false, "", "2", false},
                                           // Empty holds no number: not checked, and no fault.
                                           PreCheckCase{true, "", "1", false}, PreCheckCase{false, "1", "", false},
                                           // Only the field in force is looked at.
                                           PreCheckCase{true, "1", "yes", true}, PreCheckCase{false, "yes", "1", true}),
                         test::NumberedBy([](const PreCheckCase& c) {
                             return std::string(c.switchA ? "A" : "NoA") + " autostart " + c.autostart +
                                    " autoselect " + c.autoselect;
                         }));

// An empty code names no folder, so there is nothing to make, and that does not count as a
// failure: the second row stays checked.
TEST_F(FillListTest, MakesEachBackupFolderAndSkipsItForAnEmptyCode) {
    Add("NOR1").AUTOSELECT = "1";
    Add("").AUTOSELECT = "1";
    FillLocationList(t.ctx);
    EXPECT_TRUE(fs::is_directory(t.home.path() / "backup" / "NOR1"));
    EXPECT_TRUE(list().checked(1));
    EXPECT_TRUE(list().checked(2));
}

TEST_F(FillListTest, ABackupFolderThatCannotBeMadeUnchecksItsRowSilently) {
    // A regular file takes the place of the backup folder, so NOR1 cannot be made under it, even
    // when the tests run as root.
    t.home.write("backup-file", "a file where the folder should be");
    t.ctx.settings.BACKUPDATAPATH = t.home.folder() + "backup-file/";
    Add("NOR1").AUTOSELECT = "1";
    FillLocationList(t.ctx);
    EXPECT_FALSE(list().checked(1));
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(t.ctx.run.Ws.size(), 0);  // the run makes the sockets
}

// "bak/" is joined to the home folder of the context, not to the working directory of the process.
TEST_F(FillListTest, ARelativeBackupFolderLiesInTheProgramFolder) {
    t.ctx.settings.BACKUPDATAPATH = "bak/";
    Add("NOR1");
    FillLocationList(t.ctx);
    EXPECT_TRUE(fs::is_directory(t.home.path() / "bak" / "NOR1"));
}

// A value that is no number must not cost the locations after it.
TEST_F(FillListTest, ASelectionValueThatIsNoNumberIsReportedAndTheFillingGoesOn) {
    Location& bad = Add("BAD1");
    bad.NAME = "Bridge";
    bad.AUTOSELECT = "yes";
    bad.CONNECTIONTYPE = "tcp";
    bad.IPNUMBER = "10.0.0.9";
    Add("GOOD2").AUTOSELECT = "1";
    FillLocationList(t.ctx);

    ASSERT_EQ(list().rowCount(), 2);
    EXPECT_FALSE(list().checked(1));
    // "tcp" is no number and so is not type 3: the address stays hidden although IPNUMBER is
    // filled in.
    EXPECT_EQ(list().text(1, Column::IpNumber), "");
    EXPECT_TRUE(list().checked(2));
    EXPECT_TRUE(fs::is_directory(t.home.path() / "backup" / "GOOD2"));
    EXPECT_EQ(t.ctx.run.Ws.size(), 0);  // the run makes the sockets
    // One location can give several messages. The connection type is reported before the selection
    // value, and the first fault does not keep the second from being found.
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[0], "Orvelle.ini location 1 (Bridge [BAD1]): CONNECTIONTYPE value 'tcp' is not a number");
    EXPECT_EQ(shown()[1], "Orvelle.ini location 1 (Bridge [BAD1]): AUTOSELECT value 'yes' is not a number");
}

// The A switch suppresses only the message. The bad row is still left unchecked and the next
// location still gets its check mark.
TEST_F(FillListTest, ABadValueIsSilentWithTheASwitch) {
    t.ctx.settings.SwitchA = true;
    Add("BAD1").AUTOSTART = "on";
    Add("GOOD2").AUTOSTART = "1";
    FillLocationList(t.ctx);
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(list().checked(1));
    EXPECT_TRUE(list().checked(2));
}

// Calling such a port would end the whole run; the others are still pre-checked.
TEST_F(FillListTest, APortThatIsNoPortIsReportedUncheckedAndTheFillingGoesOn) {
    int k = 0;
    // The list holds both edges of the range: 0 and 65536 lie just outside, 65535 is the highest
    // port accepted. The empty text is a case apart, a location without a port, which is no fault.
    for (const char* port : {"abc", "0", "65536", "-1", "", "65535"}) {
        // Each location needs its own code, P1 to P6, or the rule on repeated codes would uncheck
        // rows for another reason than the port.
        Location& loc = Add("P" + std::to_string(++k));
        // The messages name the location by name and code alone: PLACE is empty here, yet "Gate
        // [P1]" has a single blank, unlike the row text.
        loc.NAME = "Gate";
        loc.PORTNUMBER = port;
        loc.CONNECTIONTYPE = "3";
        loc.AUTOSELECT = "1";
    }
    FillLocationList(t.ctx);

    ASSERT_EQ(list().rowCount(), 6);
    for (int row : {1, 2, 3, 4}) EXPECT_FALSE(list().checked(row)) << row;
    EXPECT_TRUE(list().checked(5));  // no port: no fault, a run passes it over
    EXPECT_TRUE(list().checked(6));
    EXPECT_EQ(list().text(1, Column::Port), "abc");
    EXPECT_EQ(shown(), (std::vector<std::string>{
                           "Orvelle.ini location 1 (Gate [P1]): PORTNUMBER value 'abc' is not a port from 1 to 65535: "
                           "the location is not called",
                           "Orvelle.ini location 2 (Gate [P2]): PORTNUMBER value '0' is not a port from 1 to 65535: "
                           "the location is not called",
                           "Orvelle.ini location 3 (Gate [P3]): PORTNUMBER value '65536' is not a port from 1 to "
                           "65535: the location is not called",
                           "Orvelle.ini location 4 (Gate [P4]): PORTNUMBER value '-1' is not a port from 1 to 65535: "
                           "the location is not called"}));
}

// A code climbing out of the backup folder must make no folder and never be called.
TEST_F(FillListTest, ACodeThatCannotNameAFolderIsReportedUncheckedAndMakesNoFolder) {
    // The backup folder must exist beforehand: only then does "backup/../ESCAPE1" lead to a place
    // in the home folder where a directory could be made, which gives the check that ESCAPE1 is
    // absent its meaning.
    fs::create_directories(t.home.path() / "backup");
    for (const char* code : {"../ESCAPE1", "sub/X", ".."}) {
        Location& bad = Add(code);
        bad.NAME = "Bridge";
        bad.AUTOSELECT = "1";
    }
    // A usable code after the three bad ones shows that they do not stop the filling.
    Add("GOOD4").AUTOSELECT = "1";
    FillLocationList(t.ctx);

    ASSERT_EQ(list().rowCount(), 4);
    for (int row : {1, 2, 3}) EXPECT_FALSE(list().checked(row)) << row;
    EXPECT_TRUE(list().checked(4));
    EXPECT_EQ(shown(),
              (std::vector<std::string>{
                  "Orvelle.ini location 1 (Bridge [../ESCAPE1]): Location code not usable as a folder name: ../ESCAPE1",
                  "Orvelle.ini location 2 (Bridge [sub/X]): Location code not usable as a folder name: sub/X",
                  "Orvelle.ini location 3 (Bridge [..]): Location code not usable as a folder name: .."}));
    EXPECT_FALSE(fs::exists(t.home.path() / "ESCAPE1"));
    EXPECT_FALSE(fs::exists(t.home.path() / "backup" / "sub"));
    EXPECT_TRUE(fs::is_directory(t.home.path() / "backup" / "GOOD4"));
    EXPECT_EQ(t.ctx.run.Ws.size(), 0);  // the run makes the sockets
}

// Silence must not weaken the rule: with AUTOSTART at 1 the unusable code still makes no folder
// and its row stays unchecked.
TEST_F(FillListTest, ACodeThatCannotNameAFolderIsSilentWithTheASwitch) {
    t.ctx.settings.SwitchA = true;
    Add("../ESCAPE1").AUTOSTART = "1";
    Add("GOOD2").AUTOSTART = "1";
    FillLocationList(t.ctx);
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(list().checked(1));
    EXPECT_TRUE(list().checked(2));
    EXPECT_FALSE(fs::exists(t.home.path() / "ESCAPE1"));
}

// Two locations with one code would save into one backup folder under the same names: only the first is called.
TEST_F(FillListTest, ALocationWithAnEarlierLocationsCodeIsReportedNamingBothAndLeftUnchecked) {
    // Locations 3 and 6 repeat the code of location 1. Locations 4 and 5 are both empty, which
    // does not count as a repeat, because an empty code has no backup folder to share.
    for (const char* code : {"A7", "B8", "A7", "", "", "A7"}) {
        Location& l = Add(code);
        l.NAME = std::string("Gate ") + code;
        l.AUTOSELECT = "1";
    }
    FillLocationList(t.ctx);
    ASSERT_EQ(list().rowCount(), 6);
    // Both repeats are reported against location 1, the first holder of the code; location 6 is
    // not compared with the rejected location 3.
    for (int row = 1; row <= 6; ++row) EXPECT_EQ(list().checked(row), row != 3 && row != 6) << row;
    EXPECT_EQ(shown(), (std::vector<std::string>{
                           "Orvelle.ini location 3 (Gate A7 [A7]): Location code A7 is also the code of location 1 "
                           "(Gate A7 [A7]); this location is not called",
                           "Orvelle.ini location 6 (Gate A7 [A7]): Location code A7 is also the code of location 1 "
                           "(Gate A7 [A7]); this location is not called"}));

    // The second round fills from the same table. The old messages are cleared so that an empty
    // list speaks for this round alone, and AUTOSTART is set because it is the field in force
    // under the A switch.
    t.messages.shown.clear();
    t.ctx.settings.SwitchA = true;
    for (int k = 1; k <= 6; ++k) t.ctx.table.location(k).AUTOSTART = "1";
    FillLocationList(t.ctx);
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(list().checked(3));
    EXPECT_TRUE(list().checked(2));
}

// Filling starts from an empty list, so the stale row has to be gone and ONE becomes row 1. It
// must also work with the null socket factory in place of the fake one.
TEST_F(FillListTest, RemovesEarlierRowsAndWorksWithTheNullSocketFactory) {
    t.ctx.platform.sockets = &Nulls().sockets;
    t.ctx.list.addRow("stale");
    Add("ONE");
    FillLocationList(t.ctx);
    ASSERT_EQ(list().rowCount(), 1);
    EXPECT_EQ(list().text(1, Column::Name), "  [ONE]");
    EXPECT_EQ(t.ctx.run.Ws.size(), 0);
}

// Goes the whole way from file to row. The book gives no PLACE, which leaves two blanks between
// the name and the code.
TEST_F(FillListTest, GetLokatiesFillsTheListFromTheBook) {
    t.home.write("Orvelle.ini", "BREVANT\n[LOCATION]\nNAME = Dam\nLOCATIONCODE = A1\nAUTOSELECT = 1\n");
    EXPECT_TRUE(GetLokaties(t.ctx));
    ASSERT_EQ(list().rowCount(), 1);
    EXPECT_EQ(list().text(1, Column::Name), "Dam  [A1]");
    EXPECT_TRUE(list().checked(1));
}

// The first message comes from reading the book, the second is added by GetLokaties when that
// reading returns false. The A switch, which silences faults in single locations, silences neither
// of these.
TEST_F(FillListTest, GetLokatiesShowsBothBookMessagesWhateverTheSwitches) {
    t.ctx.settings.SwitchA = true;
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"", {"Orvelle.ini not found!", "No file found or error in file! (Harvix.ini)"}},
        {"NL", {"Orvelle.ini niet gevonden!", "Geen bestand of beschadigd bestand gevonden! (Harvix.ini)"}},
        {"FR", {"Orvelle.ini non trouvé ou endommagé", "Pas de fichier trouvé ou erreur de fichier! (Harvix.ini)"}},
        {"DL", {"Orvelle.ini nicht gefunden oder beschädigt", "Harvix.ini nicht gefunden!"}},
    };
    // The marker BREVANT must be on the first line. The empty line before it makes the whole book
    // unacceptable, so the valid location below yields no row.
    t.home.write("Orvelle.ini", "\nBREVANT\n[LOCATION]\nNAME = Dam\n");
    for (const auto& [language, messages] : cases) {
        t.messages.shown.clear();
        t.ctx.settings.LANGUAGE = language;
        EXPECT_FALSE(GetLokaties(t.ctx));
        EXPECT_EQ(shown(), messages) << language;
        EXPECT_EQ(list().rowCount(), 0);
    }
}

struct TitleCase {
    const char* language;
    bool tdo;
    int locations;
    const char* title;
};

class Title : public ::testing::TestWithParam<TitleCase> {};

// WindowTitle needs only two settings and the location count, so a bare Program without fakes is
// enough.
TEST_P(Title, FollowsLanguageTdoAndCount) {
    const auto& c = GetParam();
    Program ctx;
    ctx.settings.LANGUAGE = c.language;
    ctx.settings.SwitchTDO = c.tdo;
    ctx.table.LocationCount = static_cast<std::int16_t>(c.locations);
    EXPECT_EQ(WindowTitle(ctx), c.title);
}

// The German title belongs to "D", while "DL" gets the English one; the book messages have it the
// other way round. In German and Dutch the word for locations also depends on TDO, and the
// comparison is exact to the letter. The count has no thousands separator: 1000 stays "1000".
INSTANTIATE_TEST_SUITE_P(Cases, Title,
                         ::testing::Values(TitleCase{"", false, 0, "Tellaris - Locations: 0"},
                                           TitleCase{"EN", true, 12, "Tellaris - Locations: 12 - TDO"},
                                           TitleCase{"FR", false, 3, "Tellaris - Locations: 3"},
                                           TitleCase{"D", false, 1000, "Tellaris - StandOrte: 1000"},
                                           TitleCase{"D", true, 5, "Tellaris - Standorte: 5 - TDO"},
                                           TitleCase{"DL", false, 5, "Tellaris - Locations: 5"},
                                           TitleCase{"NL", false, 7, "Tellaris - Locaties: 7"},
                                           TitleCase{"NL", true, 7, "Tellaris - Lokaties: 7 - TDO"}),
                         test::NamedBy([](const TitleCase& c) {
                             return std::string(c.language) + (c.tdo ? " TDO " : " ") + std::to_string(c.locations);
                         }));

}  // namespace
}  // namespace tellaris
