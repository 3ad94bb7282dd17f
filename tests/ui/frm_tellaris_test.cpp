/*
 * Loads the real window on a book of four locations and checks what it shows and how it reacts,
 * without starting a run. The fixture writes the book and the settings into the test's home
 * folder; a test then changes what it needs and calls loadWindow, since the window takes its
 * texts, columns and checks while loading. Locations count from 1 in book order, view rows from 0
 * in the order shown, and many tests here guard the step between the two. Tests that send mouse
 * clicks show the window first, so that its parts have their places on the screen.
 */
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QApplication>

#include "fakes/fake_platform.h"
#include "ui/frm_tellaris.h"
#include "ui/qt_widgets_app.h"
#include "ui/twips.h"

namespace tellaris {
namespace {

// Four locations: one called over TCP, one of another connection type, one whose backup folder
// cannot be made (a file stands in its place) and one without a location code.
const std::string Book =
    "BREVANT location book\r\n"
    "[LOCATION]\r\nLOCATIONCODE=101\r\nNAME=Harbour\r\nPLACE=West\r\nIPNUMBER=127.0.0.1\r\nPORTNUMBER=4001\r\n"
    "CONNECTIONTYPE=3\r\nAUTOSELECT=1\r\nAUTOSTART=0\r\n"
    "[LOCATION]\r\nLOCATIONCODE=102\r\nNAME=Airport\r\nPLACE=North\r\nIPNUMBER=127.0.0.1\r\nPORTNUMBER=4002\r\n"
    "CONNECTIONTYPE=2\r\nAUTOSELECT=0\r\nAUTOSTART=1\r\n"
    "[LOCATION]\r\nLOCATIONCODE=103\r\nNAME=M\xfchlenweg\r\nPLACE=Ost\r\nCONNECTIONTYPE=3\r\nIPNUMBER=10.0.0.3\r\n"
    "PORTNUMBER=23\r\nAUTOSELECT=1\r\nAUTOSTART=1\r\n"
    "[LOCATION]\r\nLOCATIONCODE=\r\nNAME=Depot\r\nPLACE=South\r\nCONNECTIONTYPE=3\r\nAUTOSELECT=1\r\nAUTOSTART=0\r\n";

class FrmTellarisTest : public ::testing::Test {
protected:
    // Runs before each test, so a test may overwrite the book or a setting as long as it does so
    // before loadWindow.
    void SetUp() override {
        test::EnsureWidgetsApp();
        Settings& s = t.ctx.settings;
        s.DATAPATH = t.home.folder() + "data/";
        s.BACKUPDATAPATH = t.home.folder() + "backup/";
        s.MAXCONNECTIONS = 5;
        s.RXTIMEOUT = 2;
        t.home.write("Orvelle.ini", Book);
        // Takes the name of the folder that loading wants to make for code 103, which is how
        // location 3 gets its failure.
        t.home.write("backup/103", "a file where the folder would go");
    }

    // Returns the window loaded but not shown. Each call builds a new one on the same context, so
    // a test can load again with another language.
    std::unique_ptr<FrmTellaris> loadWindow() {
        auto window = std::make_unique<FrmTellaris>(t.ctx);
        window->Load();
        return window;
    }

    // row is the view's, from 0; column counts from 1, as the captions are numbered, and is turned
    // into the model's index here.
    static QString shown(const FrmTellaris& w, int row, int column) {
        return w.LsvLokatie->model()->index(row, column - 1).data().toString();
    }
    // Lists the location behind each view row from top to bottom; an unsorted list gives 1, 2, 3,
    // 4.
    static std::vector<int> shownOrder(const FrmTellaris& w) {
        std::vector<int> order;
        for (int r = 0; r < w.LsvLokatie->model()->rowCount(); ++r) order.push_back(w.LocationAtViewRow(r));
        return order;
    }
    // Clicks the middle of a column's header, column counting from 1, away from the edges where a
    // drag would resize it. The window must be shown.
    static void clickHeader(FrmTellaris& w, int column) {
        QHeaderView* header = w.LsvLokatie->header();
        const int x = header->sectionViewportPosition(column - 1) + header->sectionSize(column - 1) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }

    test::TestContext t;
};

TEST_F(FrmTellarisTest, ListAfterLoadingTheBook) {
    auto w = loadWindow();
    ASSERT_EQ(w->LsvLokatie->model()->rowCount(), 4);
    // Name, place and the code in brackets make up the first column; without a code the brackets
    // stay, empty, as in the last row.
    EXPECT_EQ(shown(*w, 0, 1), "Harbour West [101]");
    EXPECT_EQ(shown(*w, 0, 2), "127.0.0.1");
    EXPECT_EQ(shown(*w, 0, 3), "4001");
    EXPECT_EQ(shown(*w, 1, 1), "Airport North [102]");
    EXPECT_EQ(shown(*w, 1, 2), "");  // not a TCP/IP connection type
    // The book holds the ü as the single byte FC; the window has to show it as that letter, so the
    // text is converted on the way.
    EXPECT_EQ(shown(*w, 2, 1), QString::fromUtf8("Mühlenweg Ost [103]"));
    EXPECT_EQ(shown(*w, 3, 1), "Depot South []");
    // The checks follow AUTOSELECT, which is 1, 0, 1, 1 in the book, except where the backup
    // folder fails.
    EXPECT_TRUE(t.ctx.list.checked(1));
    EXPECT_FALSE(t.ctx.list.checked(2));
    EXPECT_FALSE(t.ctx.list.checked(3));  // its backup folder cannot be made
    EXPECT_TRUE(t.ctx.list.checked(4));   // no code, no backup folder to make
    EXPECT_TRUE(std::filesystem::is_directory(t.home.path() / "backup/101"));
    EXPECT_EQ(w->LsvLokatie->model()->index(0, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    EXPECT_EQ(w->windowTitle(), "Tellaris - Locations: 4");
    // Indexes from 0: 12 is the Response column and 13 is Stap, both hidden unless a switch asks
    // for them.
    EXPECT_TRUE(w->LsvLokatie->header()->isSectionHidden(12));
    EXPECT_TRUE(w->LsvLokatie->header()->isSectionHidden(13));
    // The folder that could not be made for location 3 costs it its check, but raises no message.
    EXPECT_TRUE(t.messages.shown.empty());
}

// With this switch the checks come from AUTOSTART, 0, 1, 1, 0 in the book, instead of AUTOSELECT.
// Location 3 stays unchecked all the same, because of its backup folder.
TEST_F(FrmTellarisTest, AutoStartPreChecksFromAutostartAndShowsTheResponseColumn) {
    t.ctx.settings.SwitchA = true;
    auto w = loadWindow();
    EXPECT_FALSE(t.ctx.list.checked(1));
    EXPECT_TRUE(t.ctx.list.checked(2));
    EXPECT_FALSE(t.ctx.list.checked(3));
    EXPECT_FALSE(w->LsvLokatie->header()->isSectionHidden(12));
    EXPECT_TRUE(w->LsvLokatie->header()->isSectionHidden(13));
}

TEST_F(FrmTellarisTest, TheSSwitchShowsTheResponseColumn) {
    t.ctx.settings.SwitchS = true;
    auto w = loadWindow();
    EXPECT_FALSE(w->LsvLokatie->header()->isSectionHidden(12));
    EXPECT_TRUE(w->LsvLokatie->header()->isSectionHidden(13));
}

TEST_F(FrmTellarisTest, HeaderClicksSortAscendingThenDescendingPerColumn) {
    auto w = loadWindow();
    w->show();
    clickHeader(*w, 1);
    // By name: Airport 2, Depot 4, Harbour 1, Mühlenweg 3. The second click turns this round and
    // the third brings it back.
    EXPECT_EQ(shownOrder(*w), (std::vector<int>{2, 4, 1, 3}));
    clickHeader(*w, 1);
    EXPECT_EQ(shownOrder(*w), (std::vector<int>{3, 1, 4, 2}));
    clickHeader(*w, 1);
    EXPECT_EQ(shownOrder(*w), (std::vector<int>{2, 4, 1, 3}));

    // Name, then Port, then Name again: each column keeps its own direction.
    clickHeader(*w, 3);
    // SortAscending is indexed from 0, so column 3 has entry 2. A column's first click sorts
    // upwards.
    EXPECT_TRUE(w->SortAscending[2]);
    EXPECT_EQ(w->LocationAtViewRow(3), 1);  // "4001" sorts after the empty ports
    clickHeader(*w, 1);
    // Name was left ascending by its third click, so this fourth one turns it to descending,
    // although the list was sorted by port in between.
    EXPECT_FALSE(w->SortAscending[0]);
    EXPECT_EQ(shownOrder(*w), (std::vector<int>{3, 1, 4, 2}));
}

TEST_F(FrmTellarisTest, SortingByTextIgnoresCase) {
    auto w = loadWindow();
    t.ctx.list.setText(1, Column::IpNumber, "b");
    t.ctx.list.setText(2, Column::IpNumber, "A");
    t.ctx.list.setText(3, Column::IpNumber, "c");
    t.ctx.list.setText(4, Column::IpNumber, "a2");
    // Calls the header's handler directly, so the window need not be shown.
    w->LsvLokatieColumnClick(2);
    EXPECT_EQ(shownOrder(*w), (std::vector<int>{2, 4, 1, 3}));
}

TEST_F(FrmTellarisTest, CheckingTheFirstShownRowChecksItsLocation) {
    auto w = loadWindow();
    // Clears the checks from loading; otherwise location 1 would be checked already and the last
    // line would prove nothing.
    w->CmdSelectNoneClick();
    w->LsvLokatieColumnClick(1);
    w->LsvLokatie->model()->setData(w->LsvLokatie->model()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    // Airport, location 2, stands first after sorting. Had the row number been used as it is,
    // location 1 would have been checked.
    EXPECT_TRUE(t.ctx.list.checked(2));
    EXPECT_FALSE(t.ctx.list.checked(1));
}

TEST_F(FrmTellarisTest, SelectAllAndSelectNone) {
    auto w = loadWindow();
    w->CmdSelectAll->click();
    // Includes location 3, which loading left unchecked for its backup folder: Select All does not
    // look at that.
    for (int k = 1; k <= 4; ++k) EXPECT_TRUE(t.ctx.list.checked(k)) << k;
    w->CmdSelectNone->click();
    for (int k = 1; k <= 4; ++k) EXPECT_FALSE(t.ctx.list.checked(k)) << k;
}

TEST_F(FrmTellarisTest, CaptionsAndTitleByLanguage) {
    struct Case {
        const char* language;
        const char* title;
        const char* selectAll;
        const char* selectNone;
        const char* log;
        const char* close;
        const char* time;
        // Needs an entry for each of the 14 columns, as the loop below reads them all by index.
        std::vector<const char*> columns;
    };
    const std::vector<const char*> english = {"Name",      "IP number", "Port",     "Connect", "Loc.Code",
                                              "Date/Time", "Set D/T",   "MemSize",  "BufCnt",  "DF",
                                              "MA",        "Total OK",  "Response", "Stap"};
    // NL and D have texts of their own; an empty setting and the codes DL and FR give the English
    // ones. The expected texts are compared letter for letter, mixed languages and capitals
    // included.
    const Case cases[] = {
        {"", "Tellaris - Locations: 4", "Select All", "Select None", "Review Log", "Close", "Total Time:", english},
        {"DL", "Tellaris - Locations: 4", "Select All", "Select None", "Review Log", "Close", "Total Time:", english},
        {"FR", "Tellaris - Locations: 4", "Select All", "Select None", "Review Log", "Close", "Total Time:", english},
        {"NL",
         "Tellaris - Locaties: 4",
         "Alles selecteren",
         "Selectie opheffen",
         "Bekijk log",
         "Sluiten",
         "Totaal tijd:",
         {"Naam", "IP nummer", "Poort", "Connect", "Lok.Code", "Datum/Tijd", "Zet D/T", "Geheugen", "Geh.Teller", "DF",
          "MA", "Totaal OK", "Response", "Stap"}},
        {"D",
         "Tellaris - StandOrte: 4",
         "Alle Standorte",
         "Keine Auswahl",
         "Sichten log",
         "Schließen",
         "Gesamt zeit:",
         {"Name", "IP nummer", "Poort", "Verbindung", "Stand.ID", "Datum/Zeit", "Setzt D/Z", "Mem ML", "Anzahl Mem",
          "DF", "MA", "Totaal OK", "Response", "Stap"}},
    };
    for (const Case& c : cases) {
        t.ctx.settings.LANGUAGE = c.language;
        // A new window for each language, as the captions are set while it is built and loaded.
        auto w = loadWindow();
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.title)) << c.language;
        EXPECT_EQ(w->CmdSelectAll->text(), QString::fromUtf8(c.selectAll)) << c.language;
        EXPECT_EQ(w->CmdSelectNone->text(), QString::fromUtf8(c.selectNone)) << c.language;
        EXPECT_EQ(w->CmdLog->text(), QString::fromUtf8(c.log)) << c.language;
        EXPECT_EQ(w->CmdStart->text(), "Start") << c.language;
        EXPECT_EQ(w->CmdClose->text(), QString::fromUtf8(c.close)) << c.language;
        EXPECT_EQ(w->lblTime->text(), QString::fromUtf8(c.time)) << c.language;
        for (int col = 1; col <= 14; ++col)
            EXPECT_EQ(w->LsvLokatie->model()->headerData(col - 1, Qt::Horizontal).toString(),
                      QString::fromUtf8(c.columns[col - 1]))
                << c.language << " column " << col;
    }
}

TEST_F(FrmTellarisTest, TitleWithTheTdoSwitch) {
    t.ctx.settings.SwitchTDO = true;
    // The title with the switch has its own wording: Lokaties and Standorte here, but Locaties and
    // StandOrte in the plain title. A change to one does not carry over to the other.
    for (const auto& [language, title] : {std::pair{"", "Tellaris - Locations: 4 - TDO"},
                                          {"NL", "Tellaris - Lokaties: 4 - TDO"},
                                          {"D", "Tellaris - Standorte: 4 - TDO"}}) {
        t.ctx.settings.LANGUAGE = language;
        EXPECT_EQ(loadWindow()->windowTitle(), QString::fromUtf8(title)) << language;
    }
}

TEST_F(FrmTellarisTest, EmptyBookGivesAnEmptyListAndTitle) {
    // The marker alone makes a valid book with no locations, so the title counts 0 and does not
    // stay bare.
    t.home.write("Orvelle.ini", "BREVANT\r\n");
    auto w = loadWindow();
    EXPECT_EQ(w->LsvLokatie->model()->rowCount(), 0);
    EXPECT_EQ(w->windowTitle(), "Tellaris - Locations: 0");
}

TEST_F(FrmTellarisTest, ABookWithoutItsMarkerLeavesTheListEmptyAndTheTitleAlone) {
    // The marker is there, but on the second line; it counts only as the first, so the location
    // below it is not read.
    t.home.write("Orvelle.ini", "\r\nBREVANT\r\n[LOCATION]\r\nNAME=x\r\n");
    auto w = loadWindow();
    EXPECT_EQ(w->LsvLokatie->model()->rowCount(), 0);
    EXPECT_EQ(w->windowTitle(), "Tellaris");
    // Both messages come, in this order.
    EXPECT_EQ(t.messages.shown,
              (std::vector<std::string>{"Orvelle.ini not found!", "No file found or error in file! (Harvix.ini)"}));
}

TEST_F(FrmTellarisTest, ClickingACheckBoxChecksTheLocationOfThatRow) {
    auto w = loadWindow();
    w->show();
    w->LsvLokatieColumnClick(1);  // Airport first
    ASSERT_FALSE(t.ctx.list.checked(2));
    const QRect cell = w->LsvLokatie->visualRect(w->LsvLokatie->model()->index(0, 0));
    // visualRect gives the cell's place within the viewport, so the click goes to the viewport
    // too. Ten pixels from the cell's left edge hits the check box and not the text.
    QTest::mouseClick(w->LsvLokatie->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 10, cell.center().y()));
    EXPECT_TRUE(t.ctx.list.checked(2));
    // Location 1 was checked on loading and must stay so: the click may change the one row only.
    EXPECT_TRUE(t.ctx.list.checked(1));
}

TEST_F(FrmTellarisTest, ReviewLogOpensTheLogViewerModal) {
    t.home.write("Quillon.log", "-   Logfile Tellaris\r\n");
    auto w = loadWindow();
    w->show();
    QString opened;
    // Queued before the click on CmdLog, which does not return while the viewer is open. The
    // viewer's own event loop fires the timer, and closing the viewer from here lets the test go
    // on.
    QTimer::singleShot(0, [&] {
        QWidget* viewer = QApplication::activeModalWidget();
        ASSERT_NE(viewer, nullptr);
        opened = viewer->windowTitle();
        viewer->close();
    });
    w->CmdLog->click();  // returns when the viewer is closed
    EXPECT_EQ(opened, "Review log");
}

TEST_F(FrmTellarisTest, CloseEndsTheWindowWhenNoRunIsGoing) {
    auto w = loadWindow();
    w->show();
    w->CmdClose->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(std::filesystem::exists(t.home.path() / "Quillon.log"));  // no run, no log to close
}

TEST_F(FrmTellarisTest, ControlsStandWhereTheDesignPutsThem) {
    auto w = loadWindow();
    // Converts the design's measures, in twips of 1/1440 inch, to pixels for this window, so that
    // the test holds at other screen resolutions.
    const TwipScale tw(*w);
    w->resize(tw.size(11160, 7140));
    // The resize rules on the outer size: the client size and the frame they were drawn for.
    const int W = 11160 + 190, H = 7140 + 450;
    // With W = 11350 and H = 7590 the frame is 11150 by 6640 twips.
    EXPECT_EQ(w->Frame1->geometry(), tw.rect(0, 0, W - 200, H - 950));
    // The list's place, whose foot holds the run's summary and the legend of the row states.
    const QWidget* strip = w->findChild<QWidget*>(QStringLiteral("RunStatusStrip"));
    ASSERT_NE(strip, nullptr);
    EXPECT_GT(strip->height(), 10);
    // The list and the strip together fill the place meant for the list, so a higher strip makes
    // the list lower by as much.
    EXPECT_EQ(w->LsvLokatie->geometry().united(strip->geometry()), tw.rect(90, 180, W - 400, H - 1200));
    // QRect's bottom() is the last row of pixels inside, so + 1 means that the strip follows
    // without a gap or an overlap.
    EXPECT_EQ(strip->geometry().top(), w->LsvLokatie->geometry().bottom() + 1);
    EXPECT_EQ(w->CmdSelectAll->geometry(), tw.rect(30, H - 900, 1695, 405));
    EXPECT_EQ(w->lblTime->geometry(), tw.rect(3510, H - 800, 1125, 285));
    EXPECT_EQ(w->txtTime->geometry(), tw.rect(4650, H - 850, 1305, 315));
    // The three buttons keep to the right edge. Close starts at 11350 - 1600 = 9750, Start at 8280
    // and Log at 6810; each is 1395 wide, which leaves 75 twips between neighbours (8280 + 1395 =
    // 9675).
    EXPECT_EQ(w->CmdClose->geometry(), tw.rect(W - 1600, H - 900, 1395, 435));
    EXPECT_EQ(w->CmdStart->geometry(), tw.rect(W - 3070, H - 900, 1395, 435));
    EXPECT_EQ(w->CmdLog->geometry(), tw.rect(W - 4540, H - 900, 1395, 435));
    EXPECT_EQ(w->LsvLokatie->header()->sectionSize(0), tw.px(3500));
    // The clock column is as the design made it, or wider where the font needs it for a whole clock.
    EXPECT_GE(w->LsvLokatie->header()->sectionSize(5), tw.px(1500));
    EXPECT_TRUE(w->txtTime->isReadOnly());
    EXPECT_EQ(w->txtTime->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xC0));
    EXPECT_TRUE(w->CmdStart->font().bold());
    EXPECT_EQ(w->lblTime->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // Made small, nothing gets a negative size.
    w->setMinimumSize(0, 0);
    // So small that the plain subtractions, such as the width less 400 twips, would fall below
    // zero; the layout has to stop at 0.
    w->resize(20, 20);
    for (QWidget* c : {static_cast<QWidget*>(w->Frame1), static_cast<QWidget*>(w->LsvLokatie)}) {
        EXPECT_GE(c->width(), 0);
        EXPECT_GE(c->height(), 0);
    }
}

}  // namespace
}  // namespace tellaris
