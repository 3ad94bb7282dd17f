#include <set>

#include "core/list_cell.h"
#include "session/row_state.h"
#include "session_fixture.h"

namespace tellaris::test {
namespace {

// The cell a run leaves for a column text of the table below.
Cell CellOf(const std::string& text) {
    if (text.empty()) return {};
    if (text == "Try") return Cell::of(Cell::Kind::Try);
    if (text == "OK") return Cell::of(Cell::Kind::Ok);
    if (text == "-") return Cell::of(Cell::Kind::Dash);
    if (text == "FAILED") return Cell::of(Cell::Kind::Failed);
    if (text == "FOUT") return Cell::of(Cell::Kind::Fout);
    return Cell::number(std::stoi(text));
}

TEST(RowStateTest, TheListCellsDecide) {
    struct Case {
        const char* what;
        bool checked;
        const char* connect;
        const char* outcome;
        const char* step;
        bool runGoing;
        RowState state;
    };
    const Case cases[] = {
        {"before any run", true, "", "", "", false, RowState::None},
        {"marked, no slot yet", true, "", "", "0", true, RowState::Waiting},
        {"admitted", true, "Try", "", "1", true, RowState::Running},
        {"connected", true, "OK", "", "12", true, RowState::Running},
        {"succeeded", true, "OK", "OK", "99", true, RowState::Ok},
        {"failed, called again", true, "-", "-", "99", true, RowState::CalledAgain},
        {"failed for good", true, "-", "FAILED", "300", true, RowState::Failed},
        {"error exit, Dutch", true, "OK", "FOUT", "12", false, RowState::Failed},
        {"the outcome stays after the run", false, "OK", "OK", "300", false, RowState::Ok},
        {"a stopped session after the run", true, "OK", "", "12", false, RowState::None},
        {"a row unchecked since the last run stopped", false, "", "", "0", true, RowState::None},
        {"a row the run does not call", true, "", "", "300", true, RowState::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LocationList list;
        const int row = list.addRow("Hall");
        list.setChecked(row, c.checked);
        list.set(row, Column::Connect, CellOf(c.connect));
        list.set(row, Column::TotalOK, CellOf(c.outcome));
        list.set(row, Column::Stap, CellOf(c.step));
        EXPECT_EQ(list.text(row, Column::TotalOK), c.outcome);
        EXPECT_EQ(list.text(row, Column::Stap), c.step);
        EXPECT_EQ(RowStateOf(list, row, c.runGoing), c.state);
    }
}

TEST_F(SessionTest, ARunGoesFromWaitingOverRunningToItsOutcome) {
    ctx.settings.SwitchTDO = true;
    SetTodayCounts(addLocation("Good"), 10, 0, 15);
    addLocation("Down").acceptsConnections = false;
    SetTodayCounts(addLocation("Late"), 10, 0, 15);
    ctx.settings.MAXCONNECTIONS = 1;
    std::set<std::pair<int, RowState>> seen;
    t.events.hook = [&] {
        sockets.pump();
        for (int row = 1; row <= 3; ++row) seen.insert({row, RowStateOf(ctx.list, row, ctx.run.Running)});
    };
    run();
    EXPECT_TRUE(seen.count({3, RowState::Waiting}));
    EXPECT_TRUE(seen.count({3, RowState::Running}));
    EXPECT_TRUE(seen.count({2, RowState::Running}));
    EXPECT_FALSE(seen.count({1, RowState::Waiting}));  // row 1 had the first slot
    EXPECT_EQ(RowStateOf(ctx.list, 1, ctx.run.Running), RowState::Ok);
    EXPECT_EQ(RowStateOf(ctx.list, 2, ctx.run.Running), RowState::CalledAgain);
    EXPECT_EQ(RowStateOf(ctx.list, 3, ctx.run.Running), RowState::Ok);
}

}  // namespace
}  // namespace tellaris::test
