/*
 * Builds the whole location window over a test context and checks how each row's state appears in
 * fills, symbols, the state column, tooltips, the legend and the summary. The fixture loads six
 * locations and stages a run in progress with one row per state; the tests then write the run's
 * fields directly and read the window again. A state is worked out from those fields when it is
 * asked for, while the signals that make views repaint come with runStarted, runEnded and changes
 * to the list. A parameterised suite repeats the text checks for other languages.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <cmath>
#include <set>

#include "core/list_cell.h"
#include "fakes/fake_platform.h"
#include "session/session_steps.h"
#include "ui/frm_tellaris.h"
#include "ui/qt_widgets_app.h"
#include "ui/row_state_look.h"
#include "ui/row_state_model.h"
#include "ui/row_state_view.h"
#include "ui/run_status_strip.h"
#include "ui/run_state_texts.h"
#include "ui/window_texts.h"

namespace tellaris {
namespace {

// Indexed by model row: States[r] is the state that SetUp gives location r + 1, so this order and
// the staging there must change together.
constexpr RowState States[] = {RowState::None, RowState::Waiting,     RowState::Running,
                               RowState::Ok,   RowState::CalledAgain, RowState::Failed};
// None is left out because its rows get no fill. Stopped is added, although no fixture row has it
// while the run is on.
constexpr RowState Coloured[] = {RowState::Waiting,     RowState::Running, RowState::Ok,
                                 RowState::CalledAgain, RowState::Failed,  RowState::Stopped};

// The view's state column: the model's own, after the 14 columns of the list.
constexpr int StateColumn = ColumnCount;

class RowStateViewTest : public ::testing::Test {
protected:
    // The order matters: settings, book and delivered file are in place before the window is built
    // and loaded, and the run is staged afterwards, because the rows to check exist only once Load
    // has made them.
    void SetUp() override {
        test::EnsureWidgetsApp();
        t.ctx.settings.BACKUPDATAPATH = t.home.folder() + "backup/";
        t.ctx.settings.LANGUAGE = language();
        // The loop gives location k the code 100 + k and the name Rowk, so the file below in
        // folder 104 belongs to location 4.
        std::string book = "BREVANT\n";
        for (int k = 1; k <= 6; ++k)
            book += "[LOCATION]\nLOCATIONCODE=" + std::to_string(100 + k) + "\nNAME=Row" + std::to_string(k) + "\n";
        t.home.write("Orvelle.ini", book);
        // The row that ends "OK" delivered yesterday (the test context's today is 18-12-2026).
        t.home.write("backup/104/DF261217.104", "\"x\"\r\n");
        window = std::make_unique<FrmTellaris>(t.ctx);
        window->Load();
        // One row of each state, as a run in progress leaves its sessions.
        for (int k = 1; k <= 6; ++k) t.ctx.list.setChecked(k, true);
        // Both sessions are active, but only location 3 also gets a step and an admitted round.
        // That difference makes it Running while location 2 stays Waiting.
        for (int k = 2; k <= 3; ++k) session(k).Active = true;
        session(3).step = Step::TakeSocket;
        session(3).AdmittedRound = 1;
        t.ctx.run.Running = true;
        SetOutcome(t.ctx, 4, Outcome::Ok);
        session(5).failure = {Step::ReceiveClock, ReasonOf(ReasonKind::ReceiveClock)};
        SetOutcome(t.ctx, 5, Outcome::CalledAgain);
        // Location 6 gets its outcome and its "FOUT" text by hand and no failure of its own, so
        // the reason expected for it is this error text of the run.
        t.ctx.run.ErrorText = "Port number 'x' is not a number";
        session(6).outcome = Outcome::ErrorExit;
        t.ctx.list.set(6, Column::TotalOK, Cell::of(Cell::Kind::Fout));
    }
    // Called from SetUp and not from a constructor, so the override in the translated suite is
    // already in effect when the settings are filled.
    virtual std::string language() const { return ""; }
    LocationSession& session(int k) { return t.ctx.run.session(k); }
    // Rows count from 0 and columns from 1 here, while session(k) counts from 1: cell(4, 12) is
    // column 12 of location 5, whose session is session(5).
    QModelIndex cell(int row, int column) const { return window->LsvLokatie->model()->index(row, column - 1); }
    QModelIndex stateCell(int row) const { return window->LsvLokatie->model()->index(row, StateColumn); }
    RunStatusStrip* strip() const { return window->findChild<RunStatusStrip*>(); }
    // The tests write the run's fields directly, which notifies nobody, so the strip is refreshed
    // before its label is read.
    QString summary() const {
        strip()->refresh();
        return window->findChild<QLabel*>(QStringLiteral("RunSummary"))->text();
    }
    QStringList legendNames() const {
        QStringList names;
        for (auto* label : window->findChild<RowStateLegend*>()->findChildren<QLabel*>(QStringLiteral("LegendName")))
            names << label->text();
        return names;
    }

    // Must stay above window: the window works on this context, and reverse destruction then
    // removes the window first.
    test::TestContext t;
    std::unique_ptr<FrmTellaris> window;
};

TEST_F(RowStateViewTest, EachStateHasItsColourWeightSymbolAndNameAndTheTextsStay) {
    // A row no run has called shows its deliveries instead.
    const QString reasons[] = {
        "nothing on file", "", "", "", "Receiving date/time failed!", "Port number 'x' is not a number"};
    for (int r = 0; r < 6; ++r) {
        const RowState state = States[r];
        SCOPED_TRACE(RowStateName(state, Language::English));
        const RowStateLook look = LookOf(state);
        for (int c = 1; c <= 13; ++c) {
            // This holds for the None row too: its cells return no background, which converts to
            // an invalid QColor, so LookOf(None) must carry an invalid colour as well.
            EXPECT_EQ(cell(r, c).data(Qt::BackgroundRole).value<QColor>(), look.background);
            EXPECT_EQ(cell(r, c).data(Qt::DisplayRole).toString(),
                      QString::fromStdString(t.ctx.list.text(r + 1, ColumnAt(c))));
            EXPECT_FALSE(cell(r, c).data(Qt::DecorationRole).isValid()) << "the name keeps its room";
        }
        // The state cell leads with what failed in a few words, where the reason has them.
        const QString words = state == RowState::CalledAgain ? QStringLiteral("clock: no answer \u2013 ") : QString();
        // Location 5 therefore reads "clock: no answer – Receiving date/time failed!", while
        // location 6 shows its error text alone.
        EXPECT_EQ(stateCell(r).data().toString(), words + reasons[r]);
        // Only the state cell is coloured here: with no delivery on file for location 101 it takes
        // the fill of that delivery state, while the other cells stay plain. The checks after this
        // branch expect the run state's own look, so they are skipped.
        if (state == RowState::None) {
            EXPECT_FALSE(cell(r, 1).data(Qt::BackgroundRole).isValid());
            EXPECT_EQ(stateCell(r).data(Qt::BackgroundRole).value<QColor>(),
                      LookOf(BoardState::NothingOnFile).background);
            continue;
        }
        EXPECT_EQ(stateCell(r).data(Qt::BackgroundRole).value<QColor>(), look.background);
        EXPECT_EQ(cell(r, 12).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
        EXPECT_EQ(cell(r, 12).data(Qt::FontRole).value<QFont>().bold(), state == RowState::Failed);
        EXPECT_EQ(stateCell(r).data(Qt::FontRole).value<QFont>().bold(), state == RowState::Failed);
        EXPECT_FALSE(cell(r, 1).data(Qt::FontRole).value<QFont>().bold()) << "the name keeps its width";
        EXPECT_EQ(cell(r, 12).data(Qt::FontRole).value<QFont>().family(), window->LsvLokatie->font().family());
        // The state and the reason lead the tooltip of every cell; the delivery history follows them.
        QString lead = QString::fromStdString(RowStateName(state, Language::English));
        if (!reasons[r].isEmpty()) lead += QLatin1Char('\n') + reasons[r];
        // The line feed added to lead makes the last line of it match in full, not merely as the
        // start of a longer one. For a row without a reason it must follow the state's name
        // directly.
        for (const QModelIndex& index : {cell(r, 5), stateCell(r)})
            EXPECT_TRUE(index.data(Qt::ToolTipRole).toString().startsWith(lead + QLatin1Char('\n')))
                << index.data(Qt::ToolTipRole).toString().toStdString();
        EXPECT_FALSE(stateCell(r).data(Qt::DecorationRole).value<QPixmap>().isNull());
        EXPECT_EQ(cell(r, 1).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    }
    EXPECT_EQ(cell(5, 12).data().toString(), QStringLiteral("FOUT"));
}

TEST_F(RowStateViewTest, ColoursAndSymbolsDifferFromStateToStateAndThePaintedRowsShowThem) {
    // Sets drop repeats, so two states sharing a hue, a fill or a symbol would leave fewer than
    // the 6 entries checked after the loop.
    std::set<QRgb> hues, fills;
    std::set<QByteArray> symbols;
    for (RowState state : Coloured) {
        const RowStateLook look = LookOf(state);
        hues.insert(look.hue.rgb());
        fills.insert(look.background.rgb());
        const QImage image = StateSymbol(state, 14).toImage();
        // The byte array copies the pixels, which is needed because image is gone at the end of
        // each turn.
        symbols.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
        // The symbol carries the full hue; the row only a soft fill of it, lighter than the hue.
        EXPECT_EQ(image.pixelColor(2, 2), look.hue) << RowStateName(state, Language::English);
        EXPECT_GT(look.background.lightness(), look.hue.lightness()) << RowStateName(state, Language::English);
        EXPECT_GE(look.background.lightness(), 160) << RowStateName(state, Language::English);
        // Black text on every background stays readable: a contrast of at least 4.5 to 1.
        for (const QColor& b : {look.background, look.hue}) {
            // Turns an sRGB channel from 0 to 1 into linear light, as the contrast formula
            // requires.
            auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
            const double luminance =
                0.2126 * channel(b.redF()) + 0.7152 * channel(b.greenF()) + 0.0722 * channel(b.blueF());
            // Black has luminance 0, so the ratio is (L + 0.05) / 0.05, and 4.5 is reached from a
            // luminance of 0.175 upwards.
            EXPECT_GE((luminance + 0.05) / 0.05, 4.5) << RowStateName(state, Language::English);
        }
    }
    EXPECT_EQ(hues.size(), 6u);
    EXPECT_EQ(fills.size(), 6u);
    EXPECT_EQ(symbols.size(), 6u);
    // Waiting rows, the many ones at a run's start, have the lightest fill.
    for (RowState state : Coloured) {
        if (state == RowState::Waiting) continue;
        EXPECT_GT(LookOf(RowState::Waiting).background.lightness(), LookOf(state).background.lightness());
    }

    window->resize(1400, 500);
    window->show();
    // visualRect gives viewport coordinates, so the viewport itself is grabbed and not the window.
    // The cells must lie inside the visible area, hence the generous size set before.
    const QImage shot = window->LsvLokatie->viewport()->grab().toImage();
    // Starts at 1 because row 0 is in state None and has no fill to compare.
    for (int r = 1; r < 6; ++r) {
        const QRect rect = window->LsvLokatie->visualRect(cell(r, 7));  // "Set D/T": empty in every row
        EXPECT_EQ(shot.pixelColor(rect.center()), LookOf(States[r]).background)
            << RowStateName(States[r], Language::English);
    }
}

// Every state of the board, the deliveries' as the run's, has a fill, a symbol and a legend entry that
// no other state shares, in every language; the legend shows each state's own symbol.
TEST_F(RowStateViewTest, EveryBoardStateHasItsOwnFillSymbolAndLegendEntry) {
    std::set<QRgb> fills;
    std::set<QByteArray> symbols;
    for (BoardState state : BoardStates) {
        const RowStateLook look = LookOf(state);
        fills.insert(look.background.rgb());
        const QImage image = StateSymbol(state, StateSymbolSize).toImage();
        symbols.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
        EXPECT_GT(look.background.lightness(), look.hue.lightness()) << BoardStateName(state, Language::English);
        EXPECT_GE(look.background.lightness(), 160) << BoardStateName(state, Language::English);
    }
    const std::size_t count = std::size(BoardStates);
    EXPECT_EQ(fills.size(), count);
    EXPECT_EQ(symbols.size(), count);
    // Two states translated into the same words would leave the set smaller than count. "OK" and
    // "OK, still late", for instance, must stay distinct in each language.
    for (const char* language : {"", "NL", "D", "FR"}) {
        std::set<std::string> names;
        for (BoardState state : BoardStates) names.insert(BoardStateName(state, LanguageOf(language)));
        EXPECT_EQ(names.size(), count) << language;
    }
    const auto entries = window->findChild<RowStateLegend*>()->findChildren<QLabel*>(QStringLiteral("LegendSymbol"));
    // The loop below indexes entries by position, so a wrong number has to stop the test here.
    // Position also means that the legend must follow the order of BoardStates.
    ASSERT_EQ(static_cast<std::size_t>(entries.size()), count);
    for (std::size_t k = 0; k < count; ++k)
        EXPECT_EQ(entries[static_cast<qsizetype>(k)]->pixmap().toImage(),
                  StateSymbol(BoardStates[k], StateSymbolSize).toImage())
            << k;
}

TEST_F(RowStateViewTest, TheStateColumnIsTheWindowsOwnAndFirstAndKeepsItsWidthFromTheStart) {
    QAbstractItemModel* shown = window->LsvLokatie->model();
    EXPECT_EQ(shown->columnCount(), ColumnCount + 2);
    EXPECT_EQ(shown->headerData(StateColumn, Qt::Horizontal).toString(), QStringLiteral("State"));
    EXPECT_EQ(shown->headerData(StateColumn + 1, Qt::Horizontal).toString(), QStringLiteral("Newest day"));
    for (int c = 1; c <= ColumnCount; ++c)
        EXPECT_EQ(shown->headerData(c - 1, Qt::Horizontal).toString(),
                  QString::fromStdString(DesignTexts().columns[c - 1]));
    QHeaderView* header = window->LsvLokatie->header();
    // The model appends its two own columns, so logical indexes 0 to 13 keep matching the list's
    // columns. Only the header moves them to the front: logical 14 is shown at 0, logical 15 at 1,
    // and Name, logical 0, at 2.
    EXPECT_EQ(header->visualIndex(StateColumn), 0);
    EXPECT_EQ(header->visualIndex(StateColumn + 1), 1) << "the newest day on file follows it";
    EXPECT_EQ(header->visualIndex(0), 2) << "then Name";
    // Wide enough for a reason from the start, and no wider or narrower when reasons come and go, so
    // that no column moves under the mouse.
    const int wide = header->sectionSize(StateColumn);
    EXPECT_GT(wide, 120);
    EXPECT_LE(wide, 270);
    // Takes away the outcomes of the two rows that had failure reasons. The start and end signals
    // then give the window its chances to resize the column, which it must not take.
    for (int k : {5, 6}) SetOutcome(t.ctx, k, Outcome::None);
    t.ctx.platform.runView->runStarted();
    t.ctx.platform.runView->runEnded();
    EXPECT_EQ(header->sectionSize(StateColumn), wide);
    // A sorted view keeps each row's state with its row.
    window->LsvLokatieColumnClick(1);
    window->LsvLokatieColumnClick(1);  // Row6 first
    ASSERT_EQ(window->LocationAtViewRow(0), 6);
    // In descending order view row 0 is location 6, so view row 2 is location 4, the one that
    // ended OK.
    EXPECT_EQ(shown->index(2, StateColumn).data(Qt::BackgroundRole).value<QColor>(), LookOf(RowState::Ok).background);
}

TEST_F(RowStateViewTest, TheLegendAndTheSummaryStandBelowTheListAtEveryWidth) {
    const QStringList english{
        "fresh",   "late", "OK, still late", "nothing on file", "never called", "backup folder unreadable", "waiting",
        "running", "OK",   "- called again", "FAILED",          "stopped"};
    EXPECT_EQ(legendNames(), english);
    // The minimum size is the hard case: the legend has to find room for all its entries without
    // being cut off.
    for (const QSize size : {QSize(1400, 500), window->minimumSize()}) {
        window->resize(size);
        window->show();
        // Lets pending layout work finish, so that the geometries read below belong to the new
        // size.
        QCoreApplication::processEvents();
        const QRect list = window->LsvLokatie->geometry();
        const QRect strip = this->strip()->geometry();
        auto* legend = window->findChild<RowStateLegend*>();
        EXPECT_TRUE(legend->isVisible()) << size.width();
        // QRect::bottom() is the last row inside the rectangle, so one more means that the strip
        // touches the list without gap or overlap.
        EXPECT_EQ(strip.top(), list.bottom() + 1);
        EXPECT_EQ(strip.left(), list.left());
        EXPECT_EQ(strip.width(), list.width());
        // The legend's own geometry is relative to its parent, so it is mapped to the window
        // before it is compared with the window's rectangle.
        const QRect shown = QRect(legend->mapTo(window.get(), QPoint()), legend->size());
        EXPECT_TRUE(window->rect().contains(shown)) << size.width();
        EXPECT_LE(legend->geometry().bottom(), strip.height());
    }
    // All six rows are checked, yet location 1 has no active session and no outcome and is not
    // counted. Locations 2 to 6 supply one of each kind, which adds up to 5.
    EXPECT_EQ(summary(), QStringLiteral("5 to call: 1 running, 1 waiting, 1 OK, 1 to call again, 1 failed"));
}

TEST_F(RowStateViewTest, TheSummaryCountsEachStateAndTheRoundThenTheMailingThenTheOutcome) {
    t.ctx.run.Rounds = 2;
    t.ctx.run.Round = 2;
    EXPECT_EQ(summary(),
              QStringLiteral("5 to call: 1 running, 1 waiting, 1 OK, 1 to call again, 1 failed · round 2 of 2"));
    // The mark must not disturb the text: the round shown stays 2 of 2.
    t.ctx.run.endAfterThisPass();  // the loop's mark of its last pass
    EXPECT_EQ(summary(),
              QStringLiteral("5 to call: 1 running, 1 waiting, 1 OK, 1 to call again, 1 failed · round 2 of 2"));
    // While mailing, the note about it takes the place of the round; the counts stay.
    t.ctx.run.Mailing = true;
    EXPECT_EQ(
        summary(),
        QStringLiteral("5 to call: 1 running, 1 waiting, 1 OK, 1 to call again, 1 failed · mailing the data files…"));
    t.ctx.run.Mailing = false;
    t.ctx.run.Running = false;
    // Row 1 was never admitted: the run ended before it called it.
    EXPECT_EQ(summary(), QStringLiteral("5 to call: 1 OK, 2 failed, 1 stopped, 1 not called"));
}

TEST_F(RowStateViewTest, TheEndOfARunShowsItsEndStates) {
    // The state model is looked up by its object name so that stateOf can be asked directly. It
    // counts from 0: stateOf(2) is location 3, the running one, and stateOf(4) is location 5.
    auto* states = window->findChild<RowStateModel*>(QStringLiteral("RowStateModel"));
    ASSERT_NE(states, nullptr);
    QSignalSpy restyled(states, &QAbstractItemModel::dataChanged);
    t.ctx.platform.runView->runStarted();
    ASSERT_FALSE(restyled.isEmpty()) << "the start of the run";
    EXPECT_EQ(states->stateOf(2), RowState::Running);
    EXPECT_EQ(states->stateOf(4), RowState::CalledAgain);
    restyled.clear();
    // Changing this field is enough for the new states to be read below; runEnded only tells the
    // views to fetch them. The spy was cleared before, so a signal found later cannot stem from
    // the start of the run.
    t.ctx.run.Running = false;
    EXPECT_EQ(states->stateOf(1), RowState::Stopped) << "never admitted";
    // The state model calls both unfinished rows Stopped, whereas the summary tells the row never
    // admitted apart as not called.
    EXPECT_EQ(states->stateOf(2), RowState::Stopped) << "interrupted";
    EXPECT_EQ(states->stateOf(3), RowState::Ok);
    EXPECT_EQ(states->stateOf(4), RowState::Failed) << "its last session failed";
    EXPECT_EQ(states->reasonOf(4), ReasonOf(ReasonKind::ReceiveClock));
    EXPECT_EQ(states->stateOf(5), RowState::Failed);
    EXPECT_EQ(states->stateOf(0), RowState::None);
    t.ctx.platform.runView->runEnded();
    // Also guards last(), which must not be called on an empty list. The signal has to span rows 0
    // to 5, because the end of a run can change the state of rows whose text did not change.
    ASSERT_FALSE(restyled.isEmpty()) << "the end of the run";
    EXPECT_EQ(restyled.last().at(0).toModelIndex().row(), 0);
    EXPECT_EQ(restyled.last().at(1).toModelIndex().row(), 5);
    // A text change restyles its whole row, the state column too.
    restyled.clear();
    t.ctx.list.set(1, Column::TotalOK, Cell::of(Cell::Kind::Ok));
    ASSERT_FALSE(restyled.isEmpty());
    EXPECT_EQ(restyled.last().at(0).toModelIndex().column(), 0);
    // Only one text changed in the list, but the fill depends on the row's state, so the signal is
    // widened from column 0 to the newest day, the last column.
    EXPECT_EQ(restyled.last().at(1).toModelIndex().column(), StateColumn + 1);
}

// The texts expected for one language setting: the legend in the order shown, the caption of the
// state column, and the summary as it reads once the run is over.
struct Translated {
    const char* language;
    QStringList legend;
    const char* caption;
    const char* summary;
};

// Reuses the staged run unchanged and swaps only the language. The parameter is already available
// in SetUp, where language() is called, so the window is built with it.
class TranslatedRowStateTest : public RowStateViewTest, public ::testing::WithParamInterface<Translated> {
protected:
    std::string language() const override { return GetParam().language; }
};

TEST_P(TranslatedRowStateTest, TheLegendTheStateColumnAndTheSummarySpeakTheWindowsLanguage) {
    EXPECT_EQ(legendNames(), GetParam().legend);
    EXPECT_EQ(window->LsvLokatie->model()->headerData(StateColumn, Qt::Horizontal).toString(),
              QString::fromUtf8(GetParam().caption));
    // Ending the run brings in the words for stopped and not called, which the summary of a run in
    // progress does not use.
    t.ctx.run.Running = false;
    EXPECT_EQ(summary(), QString::fromUtf8(GetParam().summary));
}

// The DL case expects the English texts, so a code without a translation falls back to them. The
// codes also serve as test name suffixes, which must be unique, not empty, and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Languages, TranslatedRowStateTest,
    ::testing::Values(
        Translated{"NL",
                   {"actueel", "te laat", "OK, nog te laat", "niets aanwezig", "nooit gebeld", "back-upmap onleesbaar",
                    "wachtend", "bezig", "OK", "- opnieuw bellen", "MISLUKT", "gestopt"},
                   "Status",
                   "5 te bellen: 1 OK, 2 mislukt, 1 gestopt, 1 niet gebeld"},
        Translated{
            "D",
            {"aktuell", "verspätet", "OK, noch verspätet", "nichts vorhanden", "nie angerufen",
             "Sicherungsordner unlesbar", "wartend", "läuft", "OK", "- erneut anrufen", "FEHLGESCHLAGEN", "gestoppt"},
            "Status",
            "5 anzurufen: 1 OK, 2 fehlgeschlagen, 1 gestoppt, 1 nicht angerufen"},
        Translated{"FR",
                   {"à jour", "en retard", "OK, encore en retard", "rien de présent", "jamais appelé",
                    "dossier de sauvegarde illisible", "en attente", "en cours", "OK", "- rappel", "ÉCHEC", "arrêté"},
                   "État",
                   "5 à appeler : 1 OK, 2 en échec, 1 arrêté, 1 non appelé"},
        Translated{"DL",
                   {"fresh", "late", "OK, still late", "nothing on file", "never called", "backup folder unreadable",
                    "waiting", "running", "OK", "- called again", "FAILED", "stopped"},
                   "State",
                   "5 to call: 1 OK, 2 failed, 1 stopped, 1 not called"}),
    [](const ::testing::TestParamInfo<Translated>& tested) { return std::string(tested.param.language); });

}  // namespace
}  // namespace tellaris
