/*
 * Checks what the console writes about a run: the location table, one line per outcome, the
 * closing summary in four languages, journal priorities and the table redrawn in place. The tests
 * change list cells, outcomes and sessions in a fake program context; a ConsoleProgress listening
 * to it writes to a string stream, which is then compared. Most tests set up the outcomes first
 * and then call finish with a night status, since a row that ended "OK" but is still late is known
 * only from that status.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "fakes/fake_platform.h"
#include "core/list_cell.h"
#include "console/console_progress.h"
#include "console/location_table_text.h"
#include "console/text_width.h"
#include "session/session_steps.h"
#include "status/run_outcome.h"
#include "console/status_of_rows.h"

namespace tellaris::test {
namespace {

// Rows count from 1, as the port chosen for row 3 shows, whereas the status used below holds its
// locations from 0: row 1 is locations[0].
struct ConsoleTest : ::testing::Test {
    // Three rows: two that can be called, one without a port.
    ConsoleTest() {
        for (const char* name : {"North [101]", "Süd [102]", "West [103]"}) {
            const int row = ctx.list.addRow(name);
            // Raised along with the list, so that the table and the list agree on the number of
            // rows.
            ctx.table.LocationCount = static_cast<std::int16_t>(row);
            ctx.table.location(row).IPNUMBER = "127.0.0.1";
            // West stays checked but has no port, which is what keeps it out of the rows to call.
            ctx.table.location(row).PORTNUMBER = row == 3 ? "" : "4000";
            ctx.list.setChecked(row, true);
        }
    }
    // Declared before ctx, which is a reference into it; members are initialised in the order they
    // are declared.
    TestContext t;
    Program& ctx = t.ctx;
};

TEST_F(ConsoleTest, TableAlignsColumnsByDisplayWidth) {
    ctx.list.set(1, Column::Connect, Cell::of(Cell::Kind::Ok));
    ctx.list.set(1, Column::TotalOK, Cell::of(Cell::Kind::Ok));
    ctx.list.set(2, Column::LocCode, Cell::code(12345));
    ctx.list.setChecked(3, false);
    const auto lines = LocationTableLines(ctx.list, AllRows(ctx.list), false);
    // The header and three rows. The address and port columns stay blank because the fixture fills
    // the location table, not the list's cells.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(
        lines[0],
        "    Name         IP number  Port  Connect  Loc.Code  Date/Time  Set D/T  MemSize  BufCnt  DF  MA  Total OK");
    // Connect starts at column 34 and Total OK at 98. The first OK ends before column 36, so 98 -
    // 36 = 62 blanks lie between the two.
    EXPECT_EQ(lines[1], "[x] North [101]                   OK" + std::string(62, ' ') + "OK");
    // The ü is two bytes but one column wide. Padding by bytes would put 12345 one column too far
    // left, no longer under Loc.Code.
    EXPECT_EQ(lines[2], "[x] Süd [102]                              12345");
    // A row without cells ends after its name: no trailing blanks are written.
    EXPECT_EQ(lines[3], "[ ] West [103]");
    // The last argument adds the Response column after Total OK, and {1} limits the table to a
    // single row.
    EXPECT_NE(LocationTableLines(ctx.list, {1}, true)[0].find("Total OK  Response"), std::string::npos);
}

// A night's row, as wide as a run makes it: every line fits the width, the name and the outcome stay,
// and a wide enough terminal shows the table whole.
TEST_F(ConsoleTest, TableFitsTheWidthLeavingOutTheLeastNeededColumnsFirst) {
    // The fourth row. Its name is 45 columns wide, 49 with the check mark in front, so it cannot
    // fit the narrowest case of 40 uncut.
    const int row = ctx.list.addRow("North Gate Harbour Side of the Old Town [104]");
    ctx.list.setChecked(row, true);
    ctx.list.setText(row, Column::IpNumber, "192.168.100.200");
    ctx.list.setText(row, Column::Port, "40000");
    ctx.list.set(row, Column::Connect, Cell::of(Cell::Kind::Ok));
    ctx.list.set(row, Column::LocCode, Cell::code(101));
    ctx.list.set(row, Column::DateTime, Cell::clock(4, 1, 27, 4, 50));
    ctx.list.set(row, Column::SetDateTime, Cell::of(Cell::Kind::Ok));
    ctx.list.set(row, Column::MemSize, Cell::number(524288));
    ctx.list.set(row, Column::BufCnt, Cell::number(65000));
    ctx.list.set(row, Column::DF, Cell::of(Cell::Kind::Ok));
    ctx.list.set(row, Column::MA, Cell::of(Cell::Kind::Ok));
    ctx.list.set(row, Column::TotalOK, Cell::of(Cell::Kind::Failed));
    struct Case {
        std::size_t width;
        std::vector<std::string> shown, leftOut;
    };
    // Width 0 means no limit. Each narrower case lists in leftOut the columns expected to go at
    // that step: address, port, clock setting and memory size first, then date and buffer count,
    // then the location code, and at 40 also Connect, DF and MA.
    const Case cases[] = {
        {0, {"IP number", "Port", "Set D/T", "Date/Time", "MemSize", "Total OK"}, {}},
        {119, {"Connect", "Date/Time", "BufCnt", "Total OK"}, {"IP number", "Port", "Set D/T", "MemSize"}},
        {99, {"Connect", "Loc.Code", "DF", "MA", "Total OK"}, {"Date/Time", "BufCnt"}},
        {79, {"Connect", "DF", "MA", "Total OK"}, {"Loc.Code"}},
        {40, {"Name", "Total OK"}, {"Connect", "DF", "MA"}},
    };
    for (const Case& c : cases) {
        const auto lines = LocationTableLines(ctx.list, AllRows(ctx.list), false, c.width);
        // The unlimited case still gets a ceiling of 1000, so one comparison serves all widths.
        for (const std::string& line : lines)
            EXPECT_LE(DisplayWidth(line), c.width == 0 ? 1000 : c.width) << c.width << ": " << line;
        // Captions are looked for in the header line alone, as a cell could contain the same text.
        for (const std::string& caption : c.shown)
            EXPECT_NE(lines[0].find(caption), std::string::npos) << c.width << ": " << caption << "\n" << lines[0];
        for (const std::string& caption : c.leftOut)
            EXPECT_EQ(lines[0].find(caption), std::string::npos) << c.width << ": " << caption << "\n" << lines[0];
        // The row still starts with its name, cut at its end where it must be.
        const std::string& line = lines[static_cast<std::size_t>(row)];
        EXPECT_EQ(line.rfind("[x] North Gate", 0), 0u) << c.width << ": " << line;
        // The outcome must survive even at 40 columns, where the name is shortened to make room
        // for it.
        EXPECT_NE(line.find("FAILED"), std::string::npos) << c.width << ": " << line;
    }
}

TEST_F(ConsoleTest, ExitCodeIsZeroOnlyWhenEveryCalledRowEndedOk) {
    const std::vector<int> called = RowsToCall(ctx);
    // West is checked but not called, as it has no port.
    EXPECT_EQ(called, (std::vector<int>{1, 2}));
    const NightStatus status = StatusOfRows(3);
    // No outcome is set yet, and a called row without one does not count as OK.
    EXPECT_EQ(RunExitCode(ctx, called, status), ExitCode::NotAllOk);
    SetOutcome(ctx, 1, Outcome::Ok);
    SetOutcome(ctx, 2, Outcome::CalledAgain);
    // A row waiting for another call is not a success either, even with the other row done.
    EXPECT_EQ(RunExitCode(ctx, called, status), ExitCode::NotAllOk);
    SetOutcome(ctx, 2, Outcome::Ok);
    EXPECT_EQ(RunExitCode(ctx, called, status), ExitCode::Done);
    // A run that called nothing must not report success to whatever started it.
    EXPECT_EQ(RunExitCode(ctx, {}, status), ExitCode::NotAllOk);
}

TEST_F(ConsoleTest, LineOutputHasOneLinePerOutcome) {
    std::ostringstream out;
    {
        // Empty options give plain lines instead of the live table. The inner scope ends the
        // progress object before the last check, which relies on it no longer listening.
        ConsoleProgress progress(ctx, out, {});
        ctx.list.set(1, Column::Connect, Cell::of(Cell::Kind::Ok));
        ctx.list.set(1, Column::MemSize, Cell::number(1000));
        SetOutcome(ctx, 1, Outcome::Ok);
        // Cells alone write nothing; they are gathered and printed in brackets when the outcome of
        // their row is set.
        ctx.list.set(2, Column::Connect, Cell::of(Cell::Kind::Dash));
        ctx.run.session(2).failure = {Step::WaitConnected, ReasonOf(ReasonKind::Connect)};
        SetOutcome(ctx, 2, Outcome::CalledAgain);
        // Going back to None must write no line: the expected text below has three lines for four
        // outcome changes.
        SetOutcome(ctx, 2, Outcome::None);  // admitted again
        ctx.run.session(2).failure = {Step::CheckClock, ReasonOf(ReasonKind::ClockStillWrong)};
        SetOutcome(ctx, 2, Outcome::Failed);
        EXPECT_EQ(out.str(),
                  "North [101]: OK (Connect OK, MemSize 1000)\n"
                  "Süd [102]: - (Connect -); reason: Connection with corvexlogger failed (IP)!\n"
                  "Süd [102]: FAILED (Connect -); reason: Date/time still wrong after set date/time!\n");
        // Emptied so that the text compared below starts with the final table rather than with the
        // outcome lines.
        out.str("");
        // A session the run left unfinished gets its line at the end.
        ctx.run.session(3).Active = true;
        progress.setTotalTime("00:00:03:250");
        // North ended "OK" but still has nothing from yesterday or later.
        NightStatus status = StatusOfRows(3);
        // Moves North from the OK count to the late one: 0 OK, 1 late, 1 failed and 1 not called
        // make the 3 locations.
        status.locations[0].behind = true;
        status.locations[0].history.newest =
            std::chrono::year_month_day{std::chrono::year{2026}, std::chrono::December, std::chrono::day{14}};
        status.locations[0].history.ageNights = 4;
        progress.finish(status);
    }
    const std::string final = out.str();
    EXPECT_EQ(final.substr(0, 8), "    Name");
    EXPECT_NE(final.find("\n[x] Süd [102]"), std::string::npos);
    EXPECT_EQ(final.find("Süd [102]: FAILED"), std::string::npos) << "its outcome line was written already";
    // Rerun in a later round, Süd counts once, by its last outcome.
    // The summary counts West, never reached, to call; what did not end "OK" follows it.
    EXPECT_EQ(final.substr(final.find("\nTotal time")),
              "\nTotal time: 00:00:03:250\n"
              "3 locations to call: 0 OK, 1 OK but still late, 1 failed, 1 not called\n"
              "North [101]: OK, still late 4 nights\n"
              "Süd [102]: failed: Date/time still wrong after set date/time!\n"
              "West [103]: not called: the run ended first\n");
    // Changing a cell after the scope has ended shows that the progress object has let go of the
    // list; a listener left behind could write to the stream or use a destroyed object.
    ctx.list.set(1, Column::TotalOK, Cell::of(Cell::Kind::Dash));  // no longer listened to
    EXPECT_EQ(out.str(), final);
}

struct ClosingCase {
    const char* language;  // LANGUAGE
    const char* lines;     // from the line of the total time on
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter, so a
// failure shows the language instead of raw bytes.
void PrintTo(const ClosingCase& c, std::ostream* os) { *os << c.language; }

class ClosingLanguageTest : public ConsoleTest, public ::testing::WithParamInterface<ClosingCase> {};

// The closing lines follow LANGUAGE, the failure's reason in its words; the rows above them keep the
// list's own texts.
TEST_P(ClosingLanguageTest, TheClosingLinesSpeakTheLanguageOfTheSettings) {
    ctx.settings.LANGUAGE = GetParam().language;
    std::ostringstream out;
    {
        ConsoleProgress progress(ctx, out, {});
        SetOutcome(ctx, 1, Outcome::Ok);
        // The reason carries the address 512 as a value, so each language can put it where its own
        // sentence needs it.
        ctx.run.session(2).failure = {Step::AskBlock, AskBlockReason(512)};
        SetOutcome(ctx, 2, Outcome::Failed);
        ctx.run.session(3).Active = true;
        // An admitted round makes West count as called, so it is reported as stopped. In the line
        // output test the session is active without one, and West is "not called" instead.
        ctx.run.session(3).AdmittedRound = 1;
        progress.setTotalTime("00:00:03:250");
        NightStatus status = StatusOfRows(3);
        status.locations[0].behind = true;
        status.locations[0].history.newest =
            std::chrono::year_month_day{std::chrono::year{2026}, std::chrono::December, std::chrono::day{17}};
        // One night, so that the singular is tested: "1 night" here against "4 nights" in the line
        // output test.
        status.locations[0].history.ageNights = 1;
        progress.finish(status);
    }
    const std::string text = out.str();
    // Finds West's row, the last of the table, then the end of that line, and starts after it.
    // Searching for the total time caption would not work, as it differs by language.
    const std::size_t total = text.find("\n", text.find("\n[x] West") + 1) + 1;
    EXPECT_EQ(text.substr(total), GetParam().lines);
}

// The names come from the LANGUAGE values; the empty one, which yields English, becomes EN because
// GoogleTest does not accept an empty test name.
INSTANTIATE_TEST_SUITE_P(
    Languages, ClosingLanguageTest,
    ::testing::Values(ClosingCase{"",
                                  "Total time: 00:00:03:250\n"
                                  "3 locations called: 0 OK, 1 OK but still late, 1 failed, 1 stopped\n"
                                  "North [101]: OK, still late 1 night\n"
                                  "Süd [102]: failed: ask datablock with startaddress 512 failed\n"
                                  "West [103]: stopped: the run ended during its session\n"},
                      ClosingCase{"NL",
                                  "Totale tijd: 00:00:03:250\n"
                                  "3 locaties gebeld: 0 OK, 1 OK maar nog te laat, 1 mislukt, 1 gestopt\n"
                                  "North [101]: OK, nog te laat 1 nacht\n"
                                  "Süd [102]: mislukt: Vragen om het geheugenblok vanaf adres 512 mislukt\n"
                                  "West [103]: gestopt: de run eindigde tijdens de sessie\n"},
                      ClosingCase{"D",
                                  "Gesamtzeit: 00:00:03:250\n"
                                  "3 Standorte angerufen: 0 OK, 1 OK, aber noch verspätet, 1 fehlgeschlagen, "
                                  "1 gestoppt\n"
                                  "North [101]: OK, noch verspätet 1 Nacht\n"
                                  "Süd [102]: fehlgeschlagen: Anfrage des Speicherblocks ab Adresse 512 "
                                  "fehlgeschlagen\n"
                                  "West [103]: gestoppt: der Lauf endete während der Sitzung\n"},
                      ClosingCase{"FR",
                                  "Durée totale : 00:00:03:250\n"
                                  "3 sites appelé(s) : 0 OK, 1 OK mais encore en retard, 1 en échec, 1 arrêté(s)\n"
                                  "North [101] : OK, encore en retard de 1 nuit\n"
                                  "Süd [102] : échec : Demande du bloc mémoire à l'adresse 512 échouée\n"
                                  "West [103] : arrêté : le passage s'est terminé pendant sa session\n"}),
    [](const auto& tested) { return *tested.param.language ? std::string(tested.param.language) : "EN"; });

// On the journal's stream the lines of a location that did not deliver, and the summary of a run with
// one, carry the warning priority; the others carry none.
TEST_F(ConsoleTest, OnTheJournalOnlyTheLinesOfLocationsThatDidNotDeliverCarryTheWarningPriority) {
    std::ostringstream out;
    {
        // Here <4> in front of a line is the warning level, in the prefix form that systemd's
        // journal reads from a service's output.
        ConsoleProgress progress(ctx, out, {.journal = true});
        SetOutcome(ctx, 1, Outcome::Ok);
        ctx.run.session(2).failure = {Step::CheckClock, ReasonOf(ReasonKind::ClockStillWrong)};
        SetOutcome(ctx, 2, Outcome::Failed);
        ctx.run.session(3).Active = true;  // never reached
        // North ended "OK" but is still late: known once the run is over.
        NightStatus status = StatusOfRows(3);
        // Set after North's outcome line has been written, so that line carries no priority while
        // North's table row and closing line do.
        status.locations[0].behind = true;
        progress.finish(status);
    }
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Two outcome lines, the header, three rows, the summary and three closing lines make 10. No
    // total time is set, so there is no line for it. The assertion also guards the loop, which
    // indexes prefixes by line.
    ASSERT_EQ(lines.size(), 10u) << out.str();
    const std::string prefixes[] = {"North [101]: OK",
                                    "<4>Süd",
                                    "    Name",
                                    "<4>[x] North",
                                    "<4>[x] Süd",
                                    "<4>[x] West",
                                    "<4>3 locations to call",
                                    "<4>North [101]: OK, still late",
                                    "<4>Süd [102]: failed",
                                    "<4>West [103]: not called"};
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_TRUE(lines[i].starts_with(prefixes[i])) << lines[i];
}

TEST_F(ConsoleTest, LiveTableRedrawsInPlace) {
    std::ostringstream out;
    // Giving sizes in the options turns on the live table, which is redrawn instead of adding a
    // line per outcome.
    ConsoleProgress progress(ctx, out, {40, 200});
    ctx.list.set(1, Column::Connect, Cell::of(Cell::Kind::Try));
    const std::string first = out.str();
    // The first drawing starts with an erased line and no cursor movement, since there is nothing
    // above it yet to overwrite.
    EXPECT_EQ(first.find("\x1b[2K    Name"), 0u);
    EXPECT_NE(first.find("Round 0, 0 of 0 slots busy, 0 finished, 0 OK\n"), std::string::npos);
    progress.setTotalTime("00:00:01:000");
    progress.finish(StatusOfRows(3));
    // The cursor goes up 5 lines, for the header, three rows and the status line, and everything
    // below is erased before the final table. A wrong count would leave remnants or overwrite
    // earlier output.
    EXPECT_NE(out.str().find("\x1b[5F\x1b[J    Name"), std::string::npos);
}

// Paced by the run clock, which starts at 0 here as on a machine booted a moment ago.
TEST_F(ConsoleTest, LiveTableDrawsAtOnceAndThenAtMostFourTimesASecond) {
    std::ostringstream out;
    ConsoleProgress progress(ctx, out, {40, 200});
    ctx.list.set(1, Column::Connect, Cell::of(Cell::Kind::Try));
    const std::string first = out.str();
    // The clock still reads 0, so a time of last drawing that merely started at 0 would wrongly
    // hold this first table back.
    EXPECT_EQ(first.find("\x1b[2K    Name"), 0u);
    t.clock.advance(0.125);
    ctx.list.set(1, Column::Connect, Cell::of(Cell::Kind::Ok));
    // Only 0.125 s have passed, less than a quarter of a second, so the change is held back.
    EXPECT_EQ(out.str(), first);
    t.clock.advance(0.125);
    ctx.list.set(1, Column::LocCode, Cell::code(101));
    // Now 0.25 s have passed; both steps are exact in binary, so the sum meets the limit without
    // rounding. Cutting off the first output leaves the second drawing alone.
    const std::string second = out.str().substr(first.size());
    EXPECT_EQ(second.find("\x1b[5F\x1b[2K    Name"), 0u) << second;
    // The OK held back earlier appears together with the new code: seven blanks separate them,
    // from the end of OK to the start of the Loc.Code column.
    EXPECT_NE(second.find("OK       101"), std::string::npos) << second;
}

}  // namespace
}  // namespace tellaris::test
