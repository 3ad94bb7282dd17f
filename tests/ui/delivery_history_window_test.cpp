#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTreeView>

#include "fakes/fake_platform.h"
#include "core/list_cell.h"
#include "session/session_steps.h"
#include "ui/run_state_texts.h"
#include "session/row_state.h"
#include "ui/counts_window.h"
#include "ui/frm_tellaris.h"
#include "ui/qt_widgets_app.h"

namespace tellaris {
namespace {

// Two locations: Hall with gaps, a file dated after today and a record of its last calls, Shop with
// nothing on file or on record. The test context's clock stands on 18-12-2026.
class DeliveryHistoryWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::EnsureWidgetsApp();
        t.ctx.settings.DATAPATH = t.home.folder() + "data/";
        t.ctx.settings.BACKUPDATAPATH = t.home.folder() + "backup/";
        t.ctx.settings.MAXCONNECTIONS = 5;
        t.home.write("Orvelle.ini",
                     "BREVANT\n[LOCATION]\nLOCATIONCODE=007\nNAME=Hall\n[LOCATION]\nLOCATIONCODE=008\nNAME=Shop\n");
        // The names carry yymmdd, so 261216 is 16-12-2026. The 14 days before today run from 04-12
        // to 17-12; five of these files fall in them, which leaves 9 missing, and 270105 lies
        // after today.
        for (const char* day : {"261210", "261212", "261213", "261214", "261216", "270105"}) {
            t.home.write(std::string("backup/007/DF") + day + ".007", "\"007\"\r\n");
        }
        // The oldest day on record, 08-12, divides the gaps: 04-12 to 07-12 come before it and
        // count as lost, the later ones as still in the logger.
        t.home.write("LastCalls/calls.007",
                     "attempt 2026-12-18 02:00:13\noutcome FAILED\nreason No connection!\nsuccess 2026-12-16 "
                     "02:01:05\ndownload 2026-12-16 02:01:00\noldest 2026-12-08\nnewest 2026-12-16\n");
        window = std::make_unique<FrmTellaris>(t.ctx);
        window->Load();
    }
    // The tooltip of view row r, in the order the view shows.
    QString tooltip(int row, int column = 1) const {
        // The column counts from 1 and the model from 0, so tooltip(0, 12) reads model column 11.
        return window->LsvLokatie->model()->index(row, column - 1).data(Qt::ToolTipRole).toString();
    }

    // Declared before the window, so that the context is destroyed after it.
    test::TestContext t;
    std::unique_ptr<FrmTellaris> window;
};

// Yesterday's file saved at 00:30 with TODAY "1" holds a part day: no delivery, named with its part.
TEST_F(DeliveryHistoryWindowTest, APartDayOfYesterdayIsMissingWithItsPart) {
    t.home.write(
        "backup/007/DF261217.007",
        "\"007\"\r\n\r\n\"\",\"Hall\"\r\n\r\n\"\",\"In\"\r\n\"\",\"Out\"\r\n\r\n\"00:15\",1\r\n\"00:30\",2\r\n");
    EXPECT_TRUE(tooltip(0).startsWith(QStringLiteral(
        "newest day 16-12-2026, 2 nights old\n"
        "9 of the last 14 days missing: 04-12-2026 to 07-12-2026 (lost), 08-12-2026 to 09-12-2026 (still in the "
        "logger), 11-12-2026 (still in the logger), 15-12-2026 (still in the logger), 17-12-2026 (part day, "
        "00:00-00:30, still in the logger)\n")))
        << tooltip(0).toStdString();
}

TEST_F(DeliveryHistoryWindowTest, EachRowsTooltipNamesItsNewestDayAndGapsAsTheFilesAreNow) {
    const QString hall = QStringLiteral(
        "newest day 16-12-2026, 2 nights old\n"
        "9 of the last 14 days missing: 04-12-2026 to 07-12-2026 (lost), 08-12-2026 to 09-12-2026 (still in the "
        "logger), 11-12-2026 (still in the logger), 15-12-2026 (still in the logger), 17-12-2026 (still in the "
        "logger)\n1 day dated after today, up to 05-01-2027\n"
        "last attempt 18-12-2026 02:00:13 FAILED (No connection!)\nlast success 16-12-2026 02:01:05\n"
        "the logger held 08-12-2026 to 16-12-2026 on 16-12-2026");
    EXPECT_EQ(tooltip(0), hall);
    EXPECT_EQ(tooltip(0, 12), hall) << "every cell of the row";
    EXPECT_EQ(tooltip(1),
              QString::fromStdString("no day on file in " + t.home.folder() +
                                     "backup/008/\n14 of the last 14 days missing: 04-12-2026 to 17-12-2026\n"
                                     "no calls on record yet (" +
                                     t.home.folder() + "LastCalls/calls.008)"));

    // The row's state stays first; the history follows. "OK" with nothing since yesterday is still late.
    SetOutcome(t.ctx, 1, Outcome::Ok);
    EXPECT_EQ(tooltip(0), QStringLiteral("OK, still late 2 nights\n") + hall);

    // A file that arrives is in the next tooltip, and sorting keeps each history with its row.
    t.home.write("backup/007/DF261217.007", "\"007\"\r\n");
    window->LsvLokatieColumnClick(1);
    window->LsvLokatieColumnClick(1);
    ASSERT_EQ(window->LocationAtViewRow(0), 2);
    EXPECT_TRUE(tooltip(0).startsWith(QStringLiteral("no day on file in ")));
    EXPECT_TRUE(tooltip(1).contains(
        QStringLiteral("newest day 17-12-2026, 1 night old\n"
                       "8 of the last 14 days missing: 04-12-2026 to 07-12-2026 (lost), 08-12-2026 to 09-12-2026 "
                       "(still in the logger), 11-12-2026 (still in the logger), 15-12-2026 (still in the logger)\n"
                       "1 day dated after today, up to 05-01-2027\nlast attempt 18-12-2026 02:00:13 FAILED")))
        << tooltip(1).toStdString();
}

TEST_F(DeliveryHistoryWindowTest, TheCountsWindowOpensOnTheNewestDayTheTooltipNames) {
    emit window->LsvLokatie->doubleClicked(window->LsvLokatie->model()->index(0, 0));
    const auto opened = window->findChildren<CountsWindow*>();
    ASSERT_EQ(opened.size(), 1);
    ASSERT_EQ(opened[0]->files().size(), 6u);
    // The file after today is in the list too, so the opening day is not simply the last entry:
    // DF261216 is picked although DF270105 follows it.
    EXPECT_EQ(opened[0]->files()[static_cast<std::size_t>(opened[0]->dayIndex())], "DF261216.007");
    EXPECT_TRUE(opened[0]->lblDay->text().startsWith(QStringLiteral("16-12-2026   DF261216.007")))
        << opened[0]->lblDay->text().toStdString();
    EXPECT_TRUE(opened[0]->CmdLater->isEnabled()) << "the day after today is one click away";
    opened[0]->close();

    // A location with nothing on file opens on its message.
    emit window->LsvLokatie->doubleClicked(window->LsvLokatie->model()->index(1, 0));
    CountsWindow* shop = nullptr;
    // The closed window of Hall may still be among the children, so visibility picks out the one
    // for Shop.
    for (CountsWindow* w : window->findChildren<CountsWindow*>()) {
        if (w->isVisible()) shop = w;
    }
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->files().empty());
    // With no files the index is -1, so it must not be used to look into files().
    EXPECT_EQ(shop->dayIndex(), -1);
}

}  // namespace
}  // namespace tellaris
