#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <cmath>
#include <set>

#include "fakes/fake_platform.h"
#include "core/list_cell.h"
#include "ui/frm_tellaris.h"
#include "ui/qt_widgets_app.h"
#include "ui/row_state_view.h"

namespace tellaris {
namespace {

constexpr RowState States[] = {RowState::None, RowState::Waiting, RowState::Running,
                               RowState::Ok, RowState::CalledAgain, RowState::Failed};

class RowStateViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::EnsureWidgetsApp();
        t.ctx.settings.BACKUPDATAPATH = t.home.folder() + "backup/";
        std::string book = "BREVANT\n";
        for (int k = 1; k <= 6; ++k) book += "[LOCATION]\nLOCATIONCODE=" + std::to_string(100 + k) + "\nNAME=Row" + std::to_string(k) + "\n";
        t.home.write("Orvelle.ini", book);
        window = std::make_unique<FrmTellaris>(t.ctx);
        window->Load();
        // One row of each state, as a run in progress leaves the cells.
        LocationList& list = t.ctx.list;
        for (int k = 1; k <= 6; ++k) list.setChecked(k, true);
        list.set(2, Column::Stap, Cell::number(0));
        list.set(3, Column::Connect, Cell::of(Cell::Kind::Try));
        list.set(4, Column::TotalOK, Cell::of(Cell::Kind::Ok));
        list.set(5, Column::TotalOK, Cell::of(Cell::Kind::Dash));
        list.set(6, Column::TotalOK, Cell::of(Cell::Kind::Fout));
        t.ctx.run.Running = true;
    }
    QModelIndex cell(int row, int column) const { return window->LsvLokatie->model()->index(row, column - 1); }

    test::TestContext t;
    std::unique_ptr<FrmTellaris> window;
};

TEST_F(RowStateViewTest, EachStateHasItsColourWeightSymbolAndNameAndTheTextsStay) {
    for (int r = 0; r < 6; ++r) {
        const RowState state = States[r];
        SCOPED_TRACE(RowStateName(state));
        const RowStateLook look = LookOf(state);
        for (int c = 1; c <= 13; ++c) {
            EXPECT_EQ(cell(r, c).data(Qt::BackgroundRole).value<QColor>(), look.background);
            EXPECT_EQ(cell(r, c).data(Qt::DisplayRole).toString(),
                      QString::fromStdString(t.ctx.list.text(r + 1, ColumnAt(c))));
        }
        if (state == RowState::None) {
            EXPECT_FALSE(cell(r, 1).data(Qt::BackgroundRole).isValid());
            EXPECT_FALSE(cell(r, 1).data(Qt::DecorationRole).isValid());
            continue;
        }
        EXPECT_EQ(cell(r, 12).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
        EXPECT_EQ(cell(r, 12).data(Qt::FontRole).value<QFont>().bold(), state == RowState::Failed);
        EXPECT_EQ(cell(r, 12).data(Qt::FontRole).value<QFont>().family(), window->LsvLokatie->font().family());
        // The state is the tooltip's first line; the delivery history follows it.
        EXPECT_EQ(cell(r, 5).data(Qt::ToolTipRole).toString().section(QLatin1Char('\n'), 0, 0),
                  QString::fromStdString(RowStateName(state)));
        EXPECT_FALSE(cell(r, 1).data(Qt::DecorationRole).value<QPixmap>().isNull());
        EXPECT_FALSE(cell(r, 2).data(Qt::DecorationRole).isValid());
        EXPECT_EQ(cell(r, 1).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    }
    EXPECT_EQ(cell(5, 12).data().toString(), QStringLiteral("FOUT"));
}

TEST_F(RowStateViewTest, ColoursAndSymbolsDifferFromStateToStateAndThePaintedRowsShowThem) {
    std::set<QRgb> colours;
    std::set<QByteArray> symbols;
    for (RowState state : States) {
        if (state == RowState::None) continue;
        colours.insert(LookOf(state).background.rgb());
        const QImage image = StateSymbol(state, 14).toImage();
        symbols.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
        // Black text on every background stays readable: a contrast of at least 4.5 to 1.
        const QColor b = LookOf(state).background;
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        const double luminance = 0.2126 * channel(b.redF()) + 0.7152 * channel(b.greenF()) + 0.0722 * channel(b.blueF());
        EXPECT_GE((luminance + 0.05) / 0.05, 4.5) << RowStateName(state);
    }
    EXPECT_EQ(colours.size(), 5u);
    EXPECT_EQ(symbols.size(), 5u);

    window->resize(1400, 500);
    window->show();
    const QImage shot = window->LsvLokatie->viewport()->grab().toImage();
    for (int r = 1; r < 6; ++r) {
        const QRect rect = window->LsvLokatie->visualRect(cell(r, 7));  // "Set D/T": empty in every row
        EXPECT_EQ(shot.pixelColor(rect.center()), LookOf(States[r]).background) << RowStateName(States[r]);
    }
}

TEST_F(RowStateViewTest, TheLegendStandsInTheBottomRowWhereItFits) {
    window->resize(1400, 500);
    window->show();
    auto* legend = window->findChild<RowStateLegend*>();
    ASSERT_NE(legend, nullptr);
    EXPECT_TRUE(legend->isVisible());
    EXPECT_GT(legend->geometry().left(), window->txtTime->geometry().right());
    EXPECT_LT(legend->geometry().right(), window->CmdLog->geometry().left());
    QStringList names;
    for (auto* label : legend->findChildren<QLabel*>(QStringLiteral("LegendName"))) names << label->text();
    EXPECT_EQ(names, (QStringList{"waiting", "running", "OK", "- called again", "FAILED"}));
    window->resize(window->minimumSize());
    EXPECT_FALSE(legend->isVisible());
}

TEST_F(RowStateViewTest, TheEndOfARunRestylesTheRowsItLeftWithoutAnOutcome) {
    auto* states = window->findChild<RowStateModel*>(QStringLiteral("RowStateModel"));
    ASSERT_NE(states, nullptr);
    QSignalSpy restyled(states, &QAbstractItemModel::dataChanged);
    // Lets events run until the model restyles, for at most five seconds.
    const auto restyledOnce = [&restyled] {
        for (int i = 0; i < 100 && restyled.isEmpty(); ++i) QTest::qWait(50);
        return !restyled.isEmpty();
    };
    ASSERT_TRUE(restyledOnce()) << "the start of the run";
    EXPECT_EQ(states->stateOf(2), RowState::Running);
    restyled.clear();
    t.ctx.run.Running = false;
    EXPECT_EQ(states->stateOf(2), RowState::None);
    EXPECT_EQ(states->stateOf(3), RowState::Ok);
    ASSERT_TRUE(restyledOnce()) << "the end of the run";
    EXPECT_EQ(restyled.last().at(0).toModelIndex().row(), 0);
    EXPECT_EQ(restyled.last().at(1).toModelIndex().row(), 5);
    // A text change restyles its whole row.
    restyled.clear();
    t.ctx.list.set(1, Column::TotalOK, Cell::of(Cell::Kind::Ok));
    ASSERT_FALSE(restyled.isEmpty());
    EXPECT_EQ(restyled.last().at(0).toModelIndex().column(), 0);
    EXPECT_EQ(restyled.last().at(1).toModelIndex().column(), ColumnCount - 1);
}

}  // namespace
}  // namespace tellaris
