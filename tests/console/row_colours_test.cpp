/*
 * Checks the colours of table rows from the bottom up: first which palette a terminal gets, then
 * the escape codes put round a row's text, then the whole table as ConsoleProgress draws it. The
 * last test takes one run through a shared context: cells, session states and outcomes are changed
 * in ctx, and the output stream shows how each row was coloured during the run and after finish().
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "fakes/fake_platform.h"
#include "core/list_cell.h"
#include "console/status_of_rows.h"
#include "console/console_progress.h"
#include "console/location_table_text.h"
#include "console/row_colours.h"
#include "session/session_steps.h"

namespace tellaris::test {
namespace {

TEST(RowColoursTest, OnlyATerminalThatSaysSoGetsColours) {
    struct Case {
        bool terminal;
        const char* term;
        const char* colorTerm;
        const char* noColor;
        TerminalColours colours;
    };
    const Case cases[] = {
        {true, "xterm-256color", nullptr, nullptr, TerminalColours::Many},
        {true, "xterm", "truecolor", nullptr, TerminalColours::Many},
        {true, "xterm", nullptr, nullptr, TerminalColours::Basic},
        {true, "linux", nullptr, "", TerminalColours::Basic},  // an empty NO_COLOR says nothing
        {true, "xterm-256color", nullptr, "1", TerminalColours::None},
        {true, "dumb", nullptr, nullptr, TerminalColours::None},
        {true, nullptr, nullptr, nullptr, TerminalColours::None},
        {false, "xterm-256color", "truecolor", nullptr, TerminalColours::None},
    };
    for (const Case& c : cases) {
        // The trace names the TERM value of a failing case; the null check is needed because one
        // case has no TERM.
        SCOPED_TRACE(c.term ? c.term : "no TERM");
        EXPECT_EQ(ColoursOf(c.terminal, c.term, c.colorTerm, c.noColor), c.colours);
    }
}

TEST(RowColoursTest, EachStateHasItsOwnColoursAndTheTextStays) {
    EXPECT_EQ(InRowStateColours("[x] Hall  OK", RowState::Ok, TerminalColours::Many),
              "\x1b[48;5;36;30m[x] Hall  OK\x1b[0m");
    EXPECT_EQ(InRowStateColours("[x] Hall  FAILED", RowState::Failed, TerminalColours::Basic),
              "\x1b[41;30;1m[x] Hall  FAILED\x1b[0m");
    EXPECT_EQ(InRowStateColours("[x] Hall", RowState::None, TerminalColours::Many), "[x] Hall");
    EXPECT_EQ(InRowStateColours("[x] Hall  OK", RowState::Ok, TerminalColours::None), "[x] Hall  OK");
    // A set keeps equal strings once, so six entries for six states prove that no two states look
    // alike in that palette.
    std::set<std::string> many, basic;
    for (RowState s : {RowState::Waiting, RowState::Running, RowState::Ok, RowState::CalledAgain, RowState::Failed,
                       RowState::Stopped}) {
        many.insert(InRowStateColours("x", s, TerminalColours::Many));
        basic.insert(InRowStateColours("x", s, TerminalColours::Basic));
    }
    EXPECT_EQ(many.size(), 6u);
    EXPECT_EQ(basic.size(), 6u);
}

TEST(RowColoursTest, TheLiveAndTheFinalTableColourTheirRowsOnly) {
    TestContext t;
    Program& ctx = t.ctx;
    for (const char* name : {"North [101]", "East [102]"}) {
        const int row = ctx.list.addRow(name);
        // Holds the number of the row added last, so it ends at 2, which StatusOfRows later gets
        // as its count.
        ctx.table.LocationCount = static_cast<std::int16_t>(row);
        ctx.list.setChecked(row, true);
    }
    ctx.run.Running = true;
    std::ostringstream out;
    ConsoleProgress progress(ctx, out, {24, 200, TerminalColours::Many});
    ctx.run.session(1).Active = true;
    // The step is set before the cell, so the drawing that follows the cell's change finds session
    // 1 at work and colours row 1.
    ctx.run.session(1).step = Step::TakeSocket;
    ctx.list.set(1, Column::Connect, Cell::of(Cell::Kind::Try));
    const std::string live = out.str();
    const auto plain = LocationTableLines(ctx.list, AllRows(ctx.list), false);
    EXPECT_NE(live.find("\x1b[2K" + plain[0] + "\n"), std::string::npos) << live;  // captions plain
    EXPECT_NE(live.find("\x1b[2K\x1b[48;5;227;30m" + plain[1] + "\x1b[0m\n"), std::string::npos) << live;
    EXPECT_NE(live.find("\x1b[2K" + plain[2] + "\n"), std::string::npos) << live;  // nothing yet
    EXPECT_NE(live.find("\x1b[2KRound "), std::string::npos) << live;

    SetOutcome(ctx, 1, Outcome::Ok);
    // The failure is stored before the outcome is set; the last line of the final output takes its
    // reason from it.
    ctx.run.session(2).failure = {Step::WaitConnected, ReasonOf(ReasonKind::Connect)};
    SetOutcome(ctx, 2, Outcome::CalledAgain);
    ctx.run.Running = false;
    // Drops the live drawing, so that the searches below see only what finish() writes.
    out.str("");
    progress.finish(StatusOfRows(ctx.table.LocationCount));
    const auto lines = LocationTableLines(ctx.list, AllRows(ctx.list), false);
    EXPECT_NE(out.str().find("\x1b[48;5;36;30m" + lines[1] + "\x1b[0m\n"), std::string::npos) << out.str();
    // "-" and the run over: its last session failed.
    EXPECT_NE(out.str().find("\x1b[48;5;166;30;1m" + lines[2] + "\x1b[0m\n"), std::string::npos) << out.str();
    // The live table had no room for the reason; the final output names it after the summary.
    const std::string end =
        "\n2 locations called: 1 OK, 1 failed\nEast [102]: failed: Connection with corvexlogger failed (IP)!\n";
    // Without this stop, a shorter output would make the unsigned subtraction below wrap round,
    // and substr would throw.
    ASSERT_GE(out.str().size(), end.size());
    EXPECT_EQ(out.str().substr(out.str().size() - end.size()), end);
}

}  // namespace
}  // namespace tellaris::test
