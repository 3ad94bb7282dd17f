/*
 * Checks how the list's header shortens captions that do not fit and gives the whole caption as a
 * tooltip. The fixture loads and shows the real window with German captions and takes the header
 * from its list view. The tests then resize sections and compare the shown text, the tooltip and
 * the model's caption. Widths are measured with the header's own font, so that the tests do not
 * depend on one font.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QTreeView>

#include "fakes/fake_platform.h"
#include "ui/eliding_header_view.h"
#include "ui/frm_tellaris.h"
#include "ui/qt_widgets_app.h"

namespace tellaris {
namespace {

class ElidingHeaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::EnsureWidgetsApp();
        t.ctx.settings.LANGUAGE = "D";
        t.ctx.settings.DATAPATH = t.home.folder() + "data/";
        t.ctx.settings.BACKUPDATAPATH = t.home.folder() + "backup/";
        t.home.write("Orvelle.ini", "BREVANT\r\n[LOCATION]\r\nLOCATIONCODE=101\r\nNAME=Hall\r\n");
        window = std::make_unique<FrmTellaris>(t.ctx);
        window->Load();
        window->show();
        header = qobject_cast<ElidingHeaderView*>(window->LsvLokatie->header());
        // A fatal failure in SetUp keeps the test body from running, so the tests can use header
        // without checking it.
        ASSERT_NE(header, nullptr);
    }

    // The tooltip that a rest of the mouse over the middle of a section brings up.
    QString toolTipShownOver(int section) {
        const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
        QHelpEvent help(QEvent::ToolTip, at, header->viewport()->mapToGlobal(at));
        // sendEvent delivers the event before it returns, so the tooltip's state can be read on
        // the next line. An empty result means that no tooltip is up.
        QApplication::sendEvent(header->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    test::TestContext t;
    std::unique_ptr<FrmTellaris> window;
    ElidingHeaderView* header = nullptr;
};

TEST_F(ElidingHeaderTest, ACaptionThatDoesNotFitEndsInAnEllipsisWithTheWholeCaptionAsTooltip) {
    const int connect = 3;  // "Verbindung"
    header->resizeSection(connect, header->fontMetrics().horizontalAdvance(QStringLiteral("Verbindung")) / 2);
    const QString shown = header->shownText(connect);
    ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // The last character is the ellipsis; what is left after chopping it must be the start of the
    // caption.
    EXPECT_TRUE(QStringLiteral("Verbindung").startsWith(shown.chopped(1))) << shown.toStdString();
    EXPECT_EQ(header->toolTipFor(connect), QStringLiteral("Verbindung"));
    EXPECT_EQ(toolTipShownOver(connect), QStringLiteral("Verbindung"));
    // The model's caption itself stays whole.
    EXPECT_EQ(window->LsvLokatie->model()->headerData(connect, Qt::Horizontal).toString(),
              QStringLiteral("Verbindung"));

    header->resizeSection(connect, 4 * header->fontMetrics().horizontalAdvance(QStringLiteral("Verbindung")));
    EXPECT_EQ(header->shownText(connect), QStringLiteral("Verbindung"));
    // A caption that fits needs no tooltip, so the text for it is empty.
    EXPECT_EQ(header->toolTipFor(connect), QString());
}

TEST_F(ElidingHeaderTest, TheSortArrowTakesItsRoomFromTheCaption) {
    const int name = 0;
    // The extra pixels leave room for the margins around the text; the assertion below checks that
    // they are enough.
    const int wide = header->fontMetrics().horizontalAdvance(QStringLiteral("Name")) + 24;
    header->resizeSection(name, wide);
    ASSERT_EQ(header->shownText(name), QStringLiteral("Name"));
    // The narrowest width that shows the whole caption without the sort arrow.
    int narrowest = wide;
    // Narrows the section by one pixel at a time. If 50 pixels still fit and 49 do not, the loop
    // ends with narrowest at 50 but the section at 49, so the width has to be set again below.
    while (narrowest > 1) {
        header->resizeSection(name, narrowest - 1);
        if (header->shownText(name) != QStringLiteral("Name")) break;
        --narrowest;
    }
    header->resizeSection(name, narrowest);
    ASSERT_EQ(header->shownText(name), QStringLiteral("Name"));
    // Sorting by this column puts the arrow in its header. At the narrowest fitting width, the
    // room the arrow takes must cost the caption some letters.
    window->LsvLokatieColumnClick(1);
    EXPECT_TRUE(header->shownText(name).endsWith(QChar(0x2026))) << header->shownText(name).toStdString();
    EXPECT_EQ(header->toolTipFor(name), QStringLiteral("Name"));
}

}  // namespace
}  // namespace tellaris
