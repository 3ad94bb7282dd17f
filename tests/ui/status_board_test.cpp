#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>

#include "fakes/more/saved_last_calls.h"
#include "fakes/fake_platform.h"
#include "datafiles/last_calls.h"
#include "core/list_cell.h"
#include "session/session_steps.h"
#include "status/night_status.h"
#include "ui/frm_tellaris.h"
#include "ui/list_text_order.h"
#include "ui/qt_widgets_app.h"
#include "ui/row_state_look.h"
#include "ui/row_state_model.h"

namespace tellaris {
namespace {

constexpr int StateColumn = ColumnCount;

// The morning before a run: Fresh delivered yesterday, Late four nights ago, Empty never, and Spare,
// which no night's run calls, five nights ago. The test context's clock stands on 18-12-2026.
class StatusBoardTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        test::EnsureWidgetsApp();
        t.ctx.settings.LANGUAGE = GetParam();
        t.ctx.settings.BACKUPDATAPATH = t.home.folder() + "backup/";
        std::string book = "BREVANT\n";
        for (const char* name : {"Fresh", "Late", "Empty", "Spare"})
            book += std::string("[LOCATION]\nLOCATIONCODE=") + name + "\nNAME=" + name +
                    "\nAUTOSTART=" + (std::string(name) == "Spare" ? "0" : "1") + "\n";
        t.home.write("Orvelle.ini", book);
        day("Fresh", "261217");
        day("Late", "261214");
        day("Spare", "261213");
        // Late's last call failed; Fresh's succeeded.
        const LocalDateTime night{2026, 12, 18, 2, 14, 0, 0, 5};
        ASSERT_FALSE(SaveLastCalls(*t.ctx.platform.files, t.ctx.platform.program.programFolder, "Late",
                                   AfterSession(std::nullopt, night, false, ReasonOf(ReasonKind::ReceiveClock), {})));
        ASSERT_FALSE(SaveLastCalls(*t.ctx.platform.files, t.ctx.platform.program.programFolder, "Fresh",
                                   AfterSession(std::nullopt, night, true, {}, {})));
        window = std::make_unique<FrmTellaris>(t.ctx);
        window->Load();
        window->show();
    }
    void day(const std::string& code, const std::string& date) {
        t.home.write("backup/" + code + "/DF" + date + "." + code, "\"" + code + "\"\r\n");
    }
    QAbstractItemModel* shown() const { return window->LsvLokatie->model(); }
    QString stateText(int row) const { return shown()->index(row, StateColumn).data().toString(); }
    QStringList shownNames() const {
        QStringList names;
        for (int r = 0; r < shown()->rowCount(); ++r) names << shown()->index(r, 0).data().toString();
        return names;
    }
    QCheckBox* problemsOnly() const { return window->findChild<QCheckBox*>(QStringLiteral("ProblemsOnly")); }
    QPushButton* checkProblems() const { return window->findChild<QPushButton*>(QStringLiteral("CmdCheckProblems")); }

    test::TestContext t;
    std::unique_ptr<FrmTellaris> window;
};

TEST_P(StatusBoardTest, BeforeARunEachStateCellShowsItsDeliveriesAndTheLateOnesInTheLateColour) {
    const bool english = std::string(GetParam()).empty();
    if (english) {
        EXPECT_EQ(stateText(0), QStringLiteral("fresh"));
        EXPECT_EQ(stateText(1), QStringLiteral("late, 4 nights · clock: no answer – Receiving date/time failed!"));
        EXPECT_EQ(stateText(2), QStringLiteral("late, nothing on file"));
        EXPECT_EQ(stateText(3), QStringLiteral("5 nights")) << "not late: no night's run calls it";
    } else {
        EXPECT_EQ(stateText(0), QStringLiteral("actueel"));
        EXPECT_EQ(stateText(1),
                  QStringLiteral("te laat, 4 nachten · klok: geen antwoord – Ontvangen van datum/tijd mislukt!"));
    }
    const BoardState looks[] = {BoardState::Fresh, BoardState::Late, BoardState::NothingOnFile, BoardState::Fresh};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(shown()->index(r, StateColumn).data(Qt::BackgroundRole).value<QColor>(), LookOf(looks[r]).background)
            << r;
        EXPECT_FALSE(shown()->index(r, StateColumn).data(Qt::DecorationRole).value<QPixmap>().isNull()) << r;
    }
    EXPECT_FALSE(shown()->index(1, 0).data(Qt::BackgroundRole).isValid()) << "the row keeps its look";
    EXPECT_EQ(window->LsvLokatie->textElideMode(), Qt::ElideMiddle) << "a long name keeps its [CODE] in sight";
}

TEST_P(StatusBoardTest, TheFilterShowsTheProblemsAndTheButtonChecksThemAndOnlyThem) {
    for (int k = 1; k <= 4; ++k) t.ctx.list.setChecked(k, true);
    t.ctx.run.session(4).failure = {Step::CheckClock, ReasonOf(ReasonKind::ClockStillWrong)};
    SetOutcome(t.ctx, 4, Outcome::Failed);  // a row the last run called and failed

    problemsOnly()->setChecked(true);
    EXPECT_EQ(shownNames(), (QStringList{"Late  [Late]", "Empty  [Empty]", "Spare  [Spare]"}));
    problemsOnly()->setChecked(false);
    EXPECT_EQ(shown()->rowCount(), 4);

    checkProblems()->click();
    EXPECT_FALSE(t.ctx.list.checked(1));
    EXPECT_TRUE(t.ctx.list.checked(2));
    EXPECT_TRUE(t.ctx.list.checked(3));
    EXPECT_TRUE(t.ctx.list.checked(4));
}

// The fleet's line counts the book by the board's states before any run, and again after one.
TEST_P(StatusBoardTest, TheFleetLineCountsTheBookBeforeAndAfterARun) {
    const auto fleet = [this] { return window->findChild<QLabel*>(QStringLiteral("FleetSummary"))->text(); };
    const bool english = std::string(GetParam()).empty();
    EXPECT_EQ(fleet(), english ? QStringLiteral("4 locations: 2 fresh, 1 late (1 failed last night, 0 answered "
                                                "without new data), 1 nothing on file")
                               : QStringLiteral("4 locaties: 2 actueel, 1 te laat (1 vannacht mislukt, 0 "
                                                "antwoordden zonder nieuwe gegevens), 1 niets aanwezig"));
    day("Empty", "261217");
    t.ctx.platform.runView->runStarted();
    t.ctx.platform.runView->runEnded();
    EXPECT_TRUE(fleet().startsWith(english ? QStringLiteral("4 locations: 3 fresh, 1 late")
                                           : QStringLiteral("4 locaties: 3 actueel, 1 te laat")))
        << fleet().toStdString();
}

// A click on the state column's header puts the worst first: nothing on file, then the most nights
// late, then the fresh ones by their age; a second click the other way round.
TEST_P(StatusBoardTest, SortingByStatePutsTheWorstFirst) {
    window->LsvLokatieColumnClick(StateColumn + 1);
    EXPECT_EQ(shownNames(), (QStringList{"Empty  [Empty]", "Late  [Late]", "Spare  [Spare]", "Fresh  [Fresh]"}));
    window->LsvLokatieColumnClick(StateColumn + 1);
    EXPECT_EQ(shownNames(), (QStringList{"Fresh  [Fresh]", "Spare  [Spare]", "Late  [Late]", "Empty  [Empty]"}));
}

// The column beside the state shows the newest day on file and its age; sorted, the oldest come first.
TEST_P(StatusBoardTest, TheNewestDayOnFileShowsItsAgeAndSortsTheOldestFirst) {
    const auto newest = [this](int row) { return shown()->index(row, StateColumn + 1).data().toString(); };
    if (std::string(GetParam()).empty()) {
        EXPECT_EQ(newest(0), QStringLiteral("17-12-2026, 1 night old"));
        EXPECT_EQ(newest(1), QStringLiteral("14-12-2026, 4 nights old"));
    } else {
        EXPECT_EQ(newest(1), QStringLiteral("14-12-2026, 4 nachten oud"));
    }
    EXPECT_EQ(newest(2), QString()) << "nothing on file, as the state says";
    window->LsvLokatieColumnClick(StateColumn + 2);
    EXPECT_EQ(shownNames(), (QStringList{"Empty  [Empty]", "Spare  [Spare]", "Late  [Late]", "Fresh  [Fresh]"}));
}

// The filter follows the rows' states while a run goes on: a row that waits is no problem until its call
// fails; the rows keep their height from before the run.
TEST_P(StatusBoardTest, TheFilterFollowsTheRowsLiveAndNoRowChangesHeight) {
    const int height = window->LsvLokatie->visualRect(shown()->index(0, 0)).height();
    problemsOnly()->setChecked(true);
    EXPECT_EQ(shownNames(), (QStringList{"Late  [Late]", "Empty  [Empty]"}));
    for (int k = 1; k <= 4; ++k) t.ctx.run.session(k).Active = true;  // marked for the run
    t.ctx.run.Running = true;
    t.ctx.run.session(2).step = Step::TakeSocket;
    t.ctx.platform.runView->runStarted();
    EXPECT_EQ(shown()->rowCount(), 0) << "waiting and running rows";
    t.ctx.run.session(1).failure = {Step::ReceiveClock, ReasonOf(ReasonKind::ReceiveClock)};
    SetOutcome(t.ctx, 1, Outcome::CalledAgain);
    EXPECT_EQ(shownNames(), (QStringList{"Fresh  [Fresh]"}));
    problemsOnly()->setChecked(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->LsvLokatie->visualRect(shown()->index(0, 0)).height(), height);
    EXPECT_EQ(window->LsvLokatie->visualRect(shown()->index(1, 0)).height(), height);
}

// Tab leads from the list to the filter and its button below it, then to the buttons at the foot.
TEST_P(StatusBoardTest, TabGoesFromTheListToTheFilterThenToTheButtons) {
    QList<QWidget*> order;
    for (QWidget* w = window->LsvLokatie->nextInFocusChain(); order.size() < 3 && w != window->LsvLokatie;
         w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && !window->LsvLokatie->isAncestorOf(w)) order << w;
    EXPECT_EQ(order, (QList<QWidget*>{problemsOnly(), checkProblems(), window->CmdSelectAll}));
}

// Switched on and off after a run that changed the sorted column's texts, the filter leaves the rows in
// that column's order as the texts now stand, and without a sort in the book's.
TEST_P(StatusBoardTest, TheFilterKeepsTheBooksOrderOrTheSortedColumns) {
    problemsOnly()->setChecked(true);
    problemsOnly()->setChecked(false);
    EXPECT_EQ(shownNames(), (QStringList{"Fresh  [Fresh]", "Late  [Late]", "Empty  [Empty]", "Spare  [Spare]"}));
    const int totalOk = ColumnNumber(Column::TotalOK);
    window->LsvLokatieColumnClick(totalOk);
    for (int k = 1; k <= 4; ++k) t.ctx.list.setChecked(k, true);
    t.ctx.run.Running = true;
    t.ctx.platform.runView->runStarted();
    SetOutcome(t.ctx, 4, Outcome::Ok);
    SetOutcome(t.ctx, 2, Outcome::Failed);
    t.ctx.run.Running = false;
    t.ctx.platform.runView->runEnded();
    for (bool only : {true, false, true, false}) {
        problemsOnly()->setChecked(only);
        for (int r = 1; r < shown()->rowCount(); ++r)
            EXPECT_FALSE(ListTextLess(shown()->index(r, totalOk - 1).data().toString(),
                                      shown()->index(r - 1, totalOk - 1).data().toString()))
                << only << " row " << r << ": " << shownNames().join(QStringLiteral(", ")).toStdString();
    }
}

// The board reads the folders again when a run ends: what the run saved shows at once.
TEST_P(StatusBoardTest, TheEndOfARunReadsTheFoldersAgain) {
    t.ctx.run.Running = true;
    t.ctx.platform.runView->runStarted();
    day("Late", "261218");
    t.ctx.run.Running = false;
    const QString before = stateText(1);
    t.ctx.platform.runView->runEnded();
    EXPECT_NE(stateText(1), before);
    EXPECT_EQ(shown()->index(1, StateColumn).data(Qt::BackgroundRole).value<QColor>(),
              LookOf(BoardState::Fresh).background);
}

// The board is read once the list is filled, not again at every row added: a thousand rows would read
// every folder a thousand times.
TEST_P(StatusBoardTest, ARowAddedReadsNoFolder) {
    const QString before = stateText(1);
    day("Late", "261218");
    t.ctx.list.addRow("one more");
    EXPECT_EQ(stateText(1), before);
    t.ctx.platform.runView->runEnded();
    EXPECT_NE(stateText(1), before) << "the end of a run reads the folders";
}

// With the counts of today only, late is nothing from today, as --status and the late call have it: the
// board marks late exactly the locations the model does, yesterday's Fresh among them.
TEST_P(StatusBoardTest, UnderTdoTheBoardMarksLateWhatTheModelDoes) {
    t.ctx.settings.SwitchTDO = true;
    window->Load();
    const NightStatus model = NightStatusOf(t.ctx);
    ASSERT_EQ(model.locations.size(), 4u);
    EXPECT_TRUE(model.locations[0].late) << "Fresh delivered yesterday, nothing today";
    for (int r = 0; r < 4; ++r) {
        const QColor fill = shown()->index(r, StateColumn).data(Qt::BackgroundRole).value<QColor>();
        const bool lateLook = fill == LookOf(BoardState::Late).background ||
                              fill == LookOf(BoardState::OkStillLate).background ||
                              fill == LookOf(BoardState::NothingOnFile).background;
        EXPECT_EQ(lateLook, model.locations[static_cast<std::size_t>(r)].late) << r;
    }
}

// A location that shares Fresh's code is never called: the board says so and why, in the window's language,
// never fresh with Fresh's days.
TEST_P(StatusBoardTest, ALocationLeftOutIsNeverCalledWithItsReason) {
    t.home.write("Orvelle.ini",
                 "BREVANT\n[LOCATION]\nLOCATIONCODE=Fresh\nNAME=Fresh\nAUTOSTART=1\n"
                 "[LOCATION]\nLOCATIONCODE=Fresh\nNAME=Twin\nAUTOSTART=1\n");
    window->Load();
    EXPECT_EQ(stateText(1).toStdString(),
              std::string(GetParam()).empty()
                  ? "never called: Location code Fresh is also the code of location 1 (Fresh [Fresh]); this location "
                    "is not called"
                  : "nooit gebeld: Lokatiecode Fresh is ook de code van locatie 1 (Fresh [Fresh]); deze locatie wordt "
                    "niet gebeld");
    EXPECT_EQ(shown()->index(1, StateColumn).data(Qt::BackgroundRole).value<QColor>(),
              LookOf(BoardState::NeverCalled).background);
    EXPECT_EQ(shown()->index(1, StateColumn).data(RowStateModel::ProblemRole).toString(), QStringLiteral("1"));
}

// A backup folder that cannot be listed may hold the days: the row says why in a look of its own, never
// "nothing on file", is a problem, its tooltip says it, and the fleet line counts it apart from the others.
TEST_P(StatusBoardTest, ABackupFolderThatCannotBeListedSaysWhy) {
    const std::string folder = t.home.folder() + "backup/Late/";
    t.files.failing["list " + folder] = "Permission denied";
    window->Load();
    const bool english = std::string(GetParam()).empty();
    const std::string why =
        (english ? "the backup folder cannot be read: " : "de back-upmap kan niet gelezen worden: ") + folder +
        ": Permission denied";
    EXPECT_EQ(stateText(1).toStdString(), why);
    EXPECT_EQ(shown()->index(1, StateColumn).data(Qt::BackgroundRole).value<QColor>(),
              LookOf(BoardState::FolderUnreadable).background);
    EXPECT_EQ(shown()->index(1, StateColumn).data(RowStateModel::ProblemRole).toString(), QStringLiteral("1"));
    EXPECT_TRUE(shown()->index(1, 0).data(Qt::ToolTipRole).toString().contains(QString::fromStdString(why)))
        << shown()->index(1, 0).data(Qt::ToolTipRole).toString().toStdString();
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("FleetSummary"))->text(),
              english ? QStringLiteral("4 locations: 2 fresh, 0 late, 1 nothing on file, 1 with an unreadable "
                                       "backup folder")
                      : QStringLiteral("4 locaties: 2 actueel, 0 te laat, 1 niets aanwezig, 1 met een onleesbare "
                                       "back-upmap"));
}

INSTANTIATE_TEST_SUITE_P(Languages, StatusBoardTest, ::testing::Values("", "NL"),
                         [](const ::testing::TestParamInfo<const char*>& tested) {
                             // googletest does not accept an empty test name, so the empty
                             // language code is given one.
                             return std::string(*tested.param ? tested.param : "English");
                         });

}  // namespace
}  // namespace tellaris
