/*
 * Checks the text order of the list twice: first the comparison function on its own with plain
 * texts, then the same rules through header clicks in a loaded window. The window tests compare
 * location numbers, counted from 1 in book order, so they show which row moved and not just which
 * text.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTest>
#include <QTreeView>
#include <algorithm>

#include "fakes/fake_platform.h"
#include "ui/frm_tellaris.h"
#include "ui/list_text_order.h"
#include "ui/qt_widgets_app.h"

namespace tellaris {
namespace {

// Works on its own copy, so the caller's texts keep their order. The stable sort leaves texts that
// compare as equal in the order they came in.
QStringList Sorted(QStringList texts) {
    std::stable_sort(texts.begin(), texts.end(), ListTextLess);
    return texts;
}

// Each case lists texts in a mixed order and the order expected after sorting.
TEST(ListTextOrderTest, NumbersByValueClocksByMomentAndNamesInNaturalOrder) {
    struct Case {
        const char* what;
        QStringList texts;
        QStringList order;
    };
    // Empty text comes before numbers, and numbers come before marks and words. So -1 counts as a
    // number and stands before 0, while a lone dash follows 2. Digits inside names count by value
    // too, which puts logger 2 before logger 10. Clocks go by year before day: 31-12-2026 precedes
    // 01-01-2027, although its text starts higher.
    const Case cases[] = {
        {"ports and counts", {"65000", "4001", "999", "10", "", "2"}, {"", "2", "10", "999", "4001", "65000"}},
        {"writer outcomes and marks",
         {"2", "nvt", "-", "-1", "??", "0", "?", "1", "[S12]"},
         {"-1", "0", "1", "2", "-", "?", "??", "[S12]", "nvt"}},
        {"leading zeros", {"010", "9", "0011"}, {"9", "010", "0011"}},
        {"names",
         {"logger 10 West [110]", "Logger 3 West [103]", "logger 2 West [102]", "Airport North [7]"},
         {"Airport North [7]", "logger 2 West [102]", "Logger 3 West [103]", "logger 10 West [110]"}},
        {"codes in brackets", {"Hall [12]", "Hall [9]", "Hall [100]"}, {"Hall [9]", "Hall [12]", "Hall [100]"}},
        {"logger clocks",
         {"01-01-2027  00:00", "-", "31-12-2026  23:59", "17-12-2026  10:05", "17-12-2026  09:59"},
         {"17-12-2026  09:59", "17-12-2026  10:05", "31-12-2026  23:59", "01-01-2027  00:00", "-"}},
        {"case only", {"b", "A", "a2", "c"}, {"A", "a2", "b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Sorted(c.texts), c.order);
        // A strict order: no text before itself, never both before the other.
        for (const QString& a : c.texts) {
            EXPECT_FALSE(ListTextLess(a, a)) << a.toStdString();
            for (const QString& b : c.texts) EXPECT_FALSE(ListTextLess(a, b) && ListTextLess(b, a)) << a.toStdString();
        }
    }
    // Texts that differ only in case or zeros still have one order, whichever way they come in.
    EXPECT_NE(ListTextLess("Hall", "hall"), ListTextLess("hall", "Hall"));
    // 07 and 7 have the same value, so a further comparison has to separate them. Exactly one
    // direction may be true; otherwise the result would depend on the input order.
    EXPECT_NE(ListTextLess("a07", "a7"), ListTextLess("a7", "a07"));
}

// The window sorts by these rules on a header click; the texts stay as the list holds them.
class ListOrderWindowTest : public ::testing::Test {
protected:
    // Each port doubles as the location code, so it also appears in brackets after the name. The
    // window is shown here because the tests click on its header.
    void SetUp() override {
        test::EnsureWidgetsApp();
        Settings& s = t.ctx.settings;
        s.DATAPATH = t.home.folder() + "data/";
        s.BACKUPDATAPATH = t.home.folder() + "backup/";
        s.MAXCONNECTIONS = 5;
        std::string book = "BREVANT\r\n";
        // In book order logger 10 is location 1, logger 2 is 2 and Logger 3 is 3. The ports are
        // chosen so that text order would fail: as text 40000 comes before 4010 and 999 comes
        // last.
        for (const auto& [name, port] : {std::pair{"logger 10", "4010"}, {"logger 2", "999"}, {"Logger 3", "40000"}}) {
            book += std::string("[LOCATION]\r\nLOCATIONCODE=") + port + "\r\nNAME=" + name +
                    "\r\nPLACE=West\r\n"
                    "IPNUMBER=127.0.0.1\r\nPORTNUMBER=" +
                    port + "\r\nCONNECTIONTYPE=3\r\n";
        }
        t.home.write("Orvelle.ini", book);
        window = std::make_unique<FrmTellaris>(t.ctx);
        window->Load();
        window->show();
    }

    std::vector<int> order() const {
        std::vector<int> rows;
        for (int r = 0; r < window->LsvLokatie->model()->rowCount(); ++r) rows.push_back(window->LocationAtViewRow(r));
        return rows;
    }
    void clickHeader(int column) {
        QHeaderView* header = window->LsvLokatie->header();
        const int x = header->sectionViewportPosition(column - 1) + header->sectionSize(column - 1) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }

    test::TestContext t;
    // Declared after the context, so it is destroyed first and the context outlives the window
    // using it.
    std::unique_ptr<FrmTellaris> window;
};

TEST_F(ListOrderWindowTest, NumericColumnsSortAsNumbersAndNamesInNaturalOrder) {
    // The cells are set after loading to mix numbers with other kinds. MemSize should give 8192,
    // 32768 and then the dash, so 3, 1, 2. BufCnt should give 98, 1540 and then the mismatch mark,
    // so 2, 1, 3.
    t.ctx.list.set(1, Column::MemSize, Cell::number(32768));
    t.ctx.list.set(2, Column::MemSize, Cell::of(Cell::Kind::Dash));
    t.ctx.list.set(3, Column::MemSize, Cell::number(8192));
    t.ctx.list.set(1, Column::BufCnt, Cell::number(1540));
    t.ctx.list.set(2, Column::BufCnt, Cell::number(98));
    t.ctx.list.set(3, Column::BufCnt, Cell::sizeMismatch(7));
    struct Case {
        int column;
        std::vector<int> ascending;
    };
    // Columns 1, 3, 8 and 9 are Name, Port, MemSize and BufCnt. Each is clicked here for the first
    // time, so the first click sorts ascending and the second gives the exact reverse.
    for (const Case& c : {Case{1, {2, 3, 1}}, Case{3, {2, 1, 3}}, Case{8, {3, 1, 2}}, Case{9, {2, 1, 3}}}) {
        SCOPED_TRACE(c.column);
        clickHeader(c.column);
        EXPECT_EQ(order(), c.ascending);
        clickHeader(c.column);
        EXPECT_EQ(order(), std::vector<int>(c.ascending.rbegin(), c.ascending.rend()));
    }
    // Model columns count from 0, so 8 is BufCnt and 2 is Port. Descending puts location 3 on top
    // and location 1 below it, and the port still reads 4010, without padding or any other trace
    // of the sort.
    const QAbstractItemModel* shown = window->LsvLokatie->model();
    EXPECT_EQ(shown->index(0, 8).data().toString(), "[S7]");  // the last sort: BufCnt descending
    EXPECT_EQ(shown->index(1, 0).data().toString(), "logger 10 West [4010]");
    EXPECT_EQ(shown->index(1, 2).data().toString(), "4010");
}

}  // namespace
}  // namespace tellaris
