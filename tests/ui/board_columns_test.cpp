/*
 * Checks, on a real FrmTellaris over a simulated home folder, that the location list cuts long
 * reasons at their end and shows names, clocks and captions whole. Both fixtures write the
 * settings and the book first, then build the window, load it, show it and let Qt handle the
 * waiting events, because the column widths are read from the laid-out view. One fixture puts
 * failed outcomes in the live list after loading; the other saves call records to disk before it.
 * Painted recomputes what a cell would show, and ExpectCutAtItsEndOnly judges the result.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTreeView>

#include "core/list_cell.h"
#include "core/reason.h"
#include "datafiles/last_calls.h"
#include "fakes/more/saved_last_calls.h"
#include "fakes/fake_platform.h"
#include "session/session_steps.h"
#include "ui/eliding_header_view.h"
#include "ui/frm_tellaris.h"
#include "ui/list_column_fit.h"
#include "ui/qt_widgets_app.h"

namespace tellaris {
namespace {

// Column numbers start at 1 and model columns at 0, so ColumnCount used as a model index is the
// column just after the last numbered one.
constexpr int StateColumn = ColumnCount;

// The text a cell is painted with at its present width, and the whole text.
std::pair<QString, QString> Painted(const QTreeView& view, int row, int column) {
    const QModelIndex index = view.model()->index(row, column);
    auto* delegate = qobject_cast<ElideAtEndDelegate*>(view.itemDelegateForIndex(index));
    // With another delegate the pair comes back empty, and ExpectCutAtItsEndOnly then fails on its
    // first check as well.
    EXPECT_NE(delegate, nullptr) << column;
    if (!delegate) return {};
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.rect = view.visualRect(index);
    option.font = view.font();
    option.fontMetrics = view.fontMetrics();
    delegate->initStyleOption(&option, index);
    const QRect text = view.style()->subElementRect(QStyle::SE_ItemViewItemText, &option, &view);
    // Qt's own item painting keeps this margin free on both sides of the text. Without subtracting
    // it, a text that is cut on screen by a few pixels would count as whole here.
    const int room = text.width() - 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    return {option.fontMetrics.elidedText(option.text, option.textElideMode, room), option.text};
}

// A text as painted is the whole text or its start followed by "…", never cut in its middle.
void ExpectCutAtItsEndOnly(const std::pair<QString, QString>& painted) {
    const auto& [shown, whole] = painted;
    SCOPED_TRACE(whole.toStdString());
    // A fatal check leaves this helper but not the test that calls it, so the remaining rows are
    // still judged.
    ASSERT_FALSE(shown.isEmpty());
    if (shown == whole) return;
    ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // The ellipsis is one character, so chopping one leaves the part that was kept: "No conn…"
    // must give a start of the whole text.
    EXPECT_TRUE(whole.startsWith(shown.chopped(1))) << "cut in its middle: " << shown.toStdString();
}

// The longest reasons of the table, each on a row the last run failed, in a window at its default size.
class BoardColumnsTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        test::EnsureWidgetsApp();
        t.ctx.settings.LANGUAGE = GetParam();
        t.ctx.settings.BACKUPDATAPATH = t.home.folder() + "backup/";
        std::string book = "BREVANT\n";
        // Codes 1001 to 1004, in book order, so location k stands in view row k - 1.
        for (int k = 1; k <= 4; ++k)
            book += "[LOCATION]\nLOCATIONCODE=" + std::to_string(1000 + k) + "\nNAME=Simulated logger " +
                    std::to_string(1000 + k) + "\n";
        t.home.write("Orvelle.ini", book);
        window = std::make_unique<FrmTellaris>(t.ctx);
        window->Load();
        // The order matters: the first reason lands in row 0, whose wording a test below compares.
        const ReasonKind reasons[] = {ReasonKind::ReceiveClockAfterSet, ReasonKind::SetClockNoAck, ReasonKind::Connect,
                                      ReasonKind::CodeDamaged};
        for (int k = 1; k <= 4; ++k) {
            t.ctx.list.setChecked(k, true);
            t.ctx.run.session(k).failure = {Step::CheckClock, ReasonOf(reasons[k - 1])};
            SetOutcome(t.ctx, k, Outcome::Failed);
            // 28-12-26 23:58 has two figures in every part, so the clock cell is tested at its
            // full length.
            t.ctx.list.set(k, Column::DateTime, Cell::clock(28, 12, 26, 23, 58));
        }
        window->show();
        // Showing the window only queues part of the layout work; the widths are measured after
        // these events are handled.
        QCoreApplication::processEvents();
    }
    QTreeView& view() const { return *window->LsvLokatie; }
    std::pair<QString, QString> painted(int row, int column) const { return Painted(view(), row, column); }

    // Declared before the window, so it is destroyed after it: the window works on this context
    // until its own end.
    test::TestContext t;
    std::unique_ptr<FrmTellaris> window;
};

TEST_P(BoardColumnsTest, AReasonIsCutAtItsEndNeverItsMiddleAndItLeadsWithWhatFailed) {
    for (int r = 0; r < 4; ++r) ExpectCutAtItsEndOnly(painted(r, StateColumn));
    if (std::string(GetParam()).empty()) {
        // Compares the whole text, not the painted one, so the wording is checked whatever the
        // column's width.
        EXPECT_TRUE(painted(0, StateColumn).second.startsWith(QStringLiteral("clock: not set \u2013 Receiving")));
    }
}

TEST_P(BoardColumnsTest, CaptionsClocksAndNamesKeepTheirFigures) {
    auto* header = qobject_cast<ElidingHeaderView*>(view().header());
    ASSERT_NE(header, nullptr);
    for (int c = 0; c < ColumnCount; ++c) {
        if (header->isSectionHidden(c)) continue;
        // The header gives a tooltip to a caption it had to cut, so an empty one means the caption
        // fits. The loop stops before the state column.
        EXPECT_TRUE(header->toolTipFor(c).isEmpty()) << "caption cut: " << header->shownText(c).toStdString();
    }
    for (int r = 0; r < 4; ++r)
        for (int c : {ColumnNumber(Column::Name) - 1, ColumnNumber(Column::DateTime) - 1}) {
            // Painted would report a failure here, because its cast to ElideAtEndDelegate gives
            // null.
            if (c == 0) continue;  // the name keeps the default delegate; its width is checked below
            const auto [shown, whole] = painted(r, c);
            EXPECT_EQ(shown.toStdString(), whole.toStdString()) << view().header()->sectionSize(c);
        }
    // QTreeView makes sizeHintForColumn protected while its base class keeps it public. The call
    // through the base is virtual and still runs the tree view's own version.
    EXPECT_GE(header->sectionSize(0), static_cast<const QAbstractItemView&>(view()).sizeHintForColumn(0))
        << "a name shows whole";
}

// Where the window leaves room right of the last column, the state column takes it, and gives it back.
TEST_P(BoardColumnsTest, TheStateColumnTakesTheRoomTheWindowHas) {
    QHeaderView* header = view().header();
    // Read before the first resize: it is the width the column must return to at the end.
    const int least = header->sectionSize(StateColumn);
    window->resize(2400, 600);
    QCoreApplication::processEvents();
    // Equal lengths mean that the columns fill the view exactly, with no strip left over at the
    // right and nothing to scroll sideways.
    EXPECT_EQ(header->length(), view().viewport()->width());
    EXPECT_GT(header->sectionSize(StateColumn), least);
    for (int r = 0; r < 4; ++r) {
        const auto [shown, whole] = painted(r, StateColumn);
        EXPECT_EQ(shown.toStdString(), whole.toStdString());
    }
    window->resize(window->minimumSize());
    QCoreApplication::processEvents();
    // Shrinking to the minimum must bring back the first width, neither keeping the extra room nor
    // squeezing the column below it.
    EXPECT_EQ(header->sectionSize(StateColumn), least);
}

// Before a run, at the default size: the board's late rows with why their last call failed, the
// longest reasons of the table, and a row never called with its reason.
class BoardReasonsTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        test::EnsureWidgetsApp();
        t.ctx.settings.LANGUAGE = GetParam();
        t.ctx.settings.BACKUPDATAPATH = t.home.folder() + "backup/";
        std::string book = "BREVANT\n";
        for (int k = 1; k <= 4; ++k)
            book += "[LOCATION]\nLOCATIONCODE=" + std::to_string(1000 + k) + "\nNAME=Simulated logger " +
                    std::to_string(1000 + k) + "\nAUTOSTART=1\n";
        // Repeats code 1001 under another name, which makes the fifth row; the test below expects
        // a different separator in its state cell.
        book += "[LOCATION]\nLOCATIONCODE=1001\nNAME=Simulated logger twin\nAUTOSTART=1\n";
        t.home.write("Orvelle.ini", book);
        // Gives location 1002 a day on file, so the rows differ in what they can say about their
        // newest day.
        t.home.write("backup/1002/DF261214.1002", "\"1002\"\r\n");
        const Reason reasons[] = {ReasonOf(ReasonKind::ReceiveClockAfterSet), ReasonOf(ReasonKind::SetClockNoAck),
                                  ReasonOf(ReasonKind::Connect), ReasonOf(ReasonKind::CodeDamaged)};
        const LocalDateTime night{2026, 12, 18, 2, 14, 0, 0, 5};
        // Each record is saved under its location's code before the window loads. A fatal failure
        // in SetUp makes GoogleTest skip the test body, so the window that was not built is never
        // used.
        for (int k = 1; k <= 4; ++k)
            ASSERT_FALSE(SaveLastCalls(*t.ctx.platform.files, t.ctx.platform.program.programFolder,
                                       std::to_string(1000 + k),
                                       AfterSession(std::nullopt, night, false, reasons[k - 1], {})));
        window = std::make_unique<FrmTellaris>(t.ctx);
        window->Load();
        window->show();
        QCoreApplication::processEvents();
    }

    test::TestContext t;
    std::unique_ptr<FrmTellaris> window;
};

TEST_P(BoardReasonsTest, ABoardReasonIsCutAtItsEndNeverItsMiddle) {
    const QTreeView& view = *window->LsvLokatie;
    ASSERT_EQ(view.model()->rowCount(), 5);
    for (int r = 0; r < 5; ++r) {
        const auto painted = Painted(view, r, StateColumn);
        // Rows 0 to 3 join their reason with a middle dot, the repeated code in row 4 with a
        // colon. This proves that a reason is there before its cut is judged.
        EXPECT_TRUE(painted.second.contains(r < 4 ? QStringLiteral(" \u00b7 ") : QStringLiteral(": ")))
            << "a reason stands in the cell: " << painted.second.toStdString();
        ExpectCutAtItsEndOnly(painted);
    }
}

// Test names may not be empty, so the empty parameter needs a name of its own.
INSTANTIATE_TEST_SUITE_P(Languages, BoardReasonsTest, ::testing::Values("", "NL", "D", "FR"),
                         [](const ::testing::TestParamInfo<const char*>& tested) {
                             return std::string(*tested.param ? tested.param : "EN");
                         });

// Qt's own hint of a column measures only some of the rows: the longest name, at the end of a book of
// 1000 locations, shows whole all the same.
TEST(LongBookColumnsTest, TheLongestNameAtTheEndOfTheBookShowsWhole) {
    test::EnsureWidgetsApp();
    test::TestContext t;
    std::string book = "BREVANT\n";
    // Location 1000 is view row 999, far below what fits on a screen, and it alone has the long
    // name.
    for (int k = 1; k <= 1000; ++k)
        book += "[LOCATION]\nLOCATIONCODE=" + std::to_string(k) +
                "\nNAME=" + (k == 1000 ? "A name longer than any other in the book" : "Short") + "\n";
    t.home.write("Orvelle.ini", book);
    FrmTellaris window(t.ctx);
    window.Load();
    const QTreeView& view = *window.LsvLokatie;
    const QModelIndex last = view.model()->index(999, 0);
    // Guards the check below: if the rows stood in another order, the width of "Short" would be
    // measured and the test would prove nothing.
    ASSERT_TRUE(last.data().toString().startsWith(QStringLiteral("A name longer")));
    // Asks for the hint of this one cell, which does not depend on how many rows Qt samples for a
    // column.
    EXPECT_GE(view.header()->sectionSize(0), view.sizeHintForIndex(last).width());
}

INSTANTIATE_TEST_SUITE_P(Languages, BoardColumnsTest, ::testing::Values("", "NL", "D", "FR"),
                         [](const ::testing::TestParamInfo<const char*>& tested) {
                             return std::string(*tested.param ? tested.param : "EN");
                         });

}  // namespace
}  // namespace tellaris
