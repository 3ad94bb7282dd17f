#include "console/console_progress.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <sys/ioctl.h>
#include <unistd.h>

#include "core/fill.h"
#include "core/list_cell.h"
#include "session/row_state.h"
#include "session/run_summary.h"
#include "console/journal_priority.h"
#include "console/location_table_text.h"
#include "console/text_width.h"
#include "status/left_out.h"
#include "status/run_figures.h"
#include "status/status_texts.h"
#include "status/verdict.h"

namespace tellaris {

namespace {

constexpr double RedrawSeconds = 0.25;

// One line per outcome: the row's name, its outcome and the other texts the run wrote, and why its
// session failed.
std::string OutcomeLine(const Program& ctx, int row) {
    static const char* const names[] = {"Connect", "Loc.Code", "Date/Time", "Set D/T", "MemSize", "BufCnt", "DF", "MA"};
    const LocationList& list = ctx.list;
    const LocationSession& ses = ctx.run.session(row);
    const bool stopped = RowStateOf(ses, ctx.run.Running) == RowState::Stopped;
    std::string line = list.text(row, Column::Name) + ": " + (stopped ? "stopped" : list.text(row, Column::TotalOK));
    std::string details;
    for (int c = ColumnNumber(Column::Connect); c <= ColumnNumber(Column::MA); ++c) {
        if (list.cell(row, ColumnAt(c)).empty()) continue;
        details += (details.empty() ? "" : ", ") + std::string(names[c - ColumnNumber(Column::Connect)]) + " " +
                   list.text(row, ColumnAt(c));
    }
    if (!details.empty()) line += " (" + details + ")";
    const std::string reason = ReasonText(LastFailure(ses, ctx.run.ErrorText));
    return reason.empty() ? line : line + "; reason: " + reason;
}

// The line after the summary for a location that failed, that the run left unfinished, that ended "OK"
// still behind, or that no run calls, in LANGUAGE; empty otherwise.
std::string ClosingLine(const Program& ctx, const LocationStatus& l) {
    const LocationSession& ses = ctx.run.session(l.row);
    const std::string name = ctx.list.text(l.row, Column::Name);
    const Language language = LanguageOf(ctx.settings.LANGUAGE);
    const StatusTexts& t = StatusTextsFor(language);
    switch (RowStateOf(ses, ctx.run.Running)) {
        case RowState::Failed: return Fill(t.failed, {name, ReasonText(LastFailure(ses, ctx.run.ErrorText), language)});
        case RowState::Stopped: return Fill(ses.AdmittedRound == 0 ? t.notCalled : t.stopped, {name});
        case RowState::Ok: {
            // Nothing on file can be told of a folder that cannot be read: that is said instead.
            const Verdict verdict = l.folderUnreadable() ? Verdict::FolderUnreadable : Verdict::OkStillLate;
            return EndedOkStillLate(ctx, l) ? Fill(t.named, {name, VerdictWords(l, verdict, language)}) : "";
        }
        case RowState::None:
            return l.leftOut.empty() ? "" : Fill(t.named, {name, VerdictWords(l, Verdict::NeverCalled, language)});
        default: return "";
    }
}

// The columns a line may take on the terminal: one less than its width, so that no line wraps and the
// redraw can count its lines; 0 (any width) for line output.
std::size_t LineRoom(const ConsoleProgress::Terminal& terminal) {
    return terminal.rows > 0 ? static_cast<std::size_t>(std::max(terminal.columns - 1, 1)) : 0;
}

// COLUMNS as a width, as a shell sets it for the terminal; none when it is unset or no width.
std::optional<int> ColumnsVariable() {
    const char* text = std::getenv("COLUMNS");
    if (!text || !*text) return std::nullopt;
    char* end = nullptr;
    const long columns = std::strtol(text, &end, 10);
    if (*end != '\0' || columns < 10 || columns > 10000) return std::nullopt;
    return static_cast<int>(columns);
}

}  // namespace

ConsoleProgress::Terminal StdoutTerminal() {
    // A pipe or a file has no width: scripts and the journal read every column whole, as they always did.
    if (!isatty(STDOUT_FILENO)) return {.journal = StdoutIsJournal()};
    winsize size{};
    ConsoleProgress::Terminal terminal{24, 80, StdoutColours()};
    const bool sized = ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0;
    if (sized) terminal = {size.ws_row, size.ws_col, StdoutColours()};
    // COLUMNS narrows the table on a terminal, never past the terminal's own width: the live table's
    // lines would wrap there, and its redraw would count them wrong.
    if (const auto columns = ColumnsVariable(); columns && (!sized || *columns < terminal.columns))
        terminal.columns = *columns;
    return terminal;
}

ConsoleProgress::ConsoleProgress(Program& ctx, std::ostream& out, Terminal terminal)
    : ctx_(ctx), out_(out), terminal_(terminal) {
    changes_ = ctx_.list.onChange([this](int row, Column column) { changed(row, column); });
}

void ConsoleProgress::changed(int row, Column column) {
    if (terminal_.rows == 0) {
        if (column == Column::TotalOK && !ctx_.list.cell(row, column).empty())
            out_ << rowLine(row, OutcomeLine(ctx_, row)) << std::endl;
        return;
    }
    const double now = ctx_.platform.clock->runSeconds();
    if (lastDraw_ && now - *lastDraw_ < RedrawSeconds) return;
    lastDraw_ = now;
    redraw();
}

std::vector<int> ConsoleProgress::rowsToShow() const {
    std::vector<int> all = AllRows(ctx_.list);
    const int room = terminal_.rows - 3;
    if (static_cast<int>(all.size()) <= room) return all;
    // Too many rows for the screen: the sessions in progress, as many as fit.
    std::vector<int> busy;
    for (int row : all) {
        const LocationSession& ses = ctx_.run.sessions[row];
        if (ses.Active && ses.step >= Step::TakeSocket && ses.step < Step::CoolDown &&
            static_cast<int>(busy.size()) < room)
            busy.push_back(row);
    }
    return busy;
}

void ConsoleProgress::redraw() {
    std::string screen;
    if (linesDrawn_ > 0) screen += "\x1b[" + std::to_string(linesDrawn_) + "F";
    const std::vector<int> shown = rowsToShow();
    std::vector<std::string> lines = LocationTableLines(ctx_.list, shown, ctx_.settings.SwitchS, LineRoom(terminal_));
    int ok = 0, done = 0;
    for (int row = 1; row <= ctx_.list.rowCount(); ++row) {
        const Cell& outcome = ctx_.list.cell(row, Column::TotalOK);
        if (outcome.empty()) continue;
        ++done;
        ok += outcome.kind == Cell::Kind::Ok;
    }
    // The loop's mark of its last pass is no round to show.
    const int round = std::min<int>(ctx_.run.Round, std::max<int>(1, ctx_.run.Rounds));
    lines.push_back("Round " + std::to_string(round) + ", " + std::to_string(ctx_.run.ActiveCount) + " of " +
                    std::to_string(ctx_.settings.MAXCONNECTIONS) + " slots busy, " + std::to_string(done) +
                    " finished, " + std::to_string(ok) + " OK");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        screen += "\x1b[2K" +
                  ColouredTableLine(ctx_, shown, i, CutToWidth(lines[i], LineRoom(terminal_)), terminal_.colours) +
                  "\n";
    }
    // Lines left over from a taller table.
    for (int i = static_cast<int>(lines.size()); i < linesDrawn_; ++i) screen += "\x1b[2K\n";
    linesDrawn_ = std::max<int>(linesDrawn_, static_cast<int>(lines.size()));
    out_ << screen << std::flush;
}

std::string ConsoleProgress::rowLine(int row, const std::string& line) const {
    return WarningLine(line, terminal_.journal && IsWarningState(RowStateOf(ctx_.run.session(row), ctx_.run.Running)));
}

void ConsoleProgress::finish(const NightStatus& status) {
    changes_.reset();
    if (terminal_.rows > 0 && linesDrawn_ > 0) {
        // The final table replaces the live one.
        out_ << "\x1b[" << linesDrawn_ << "F\x1b[J";
    }
    const std::vector<int> all = AllRows(ctx_.list);
    const std::vector<std::string> lines =
        LocationTableLines(ctx_.list, all, ctx_.settings.SwitchS, LineRoom(terminal_));
    // A row warns where its location has a closing line: it did not deliver.
    std::vector<bool> undelivered(all.size() + 1, false);
    for (const LocationStatus& l : status.locations) {
        if (l.row >= 1 && l.row < static_cast<int>(undelivered.size()))
            undelivered[static_cast<std::size_t>(l.row)] = !ClosingLine(ctx_, l).empty();
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string line = ColouredTableLine(ctx_, all, i, lines[i], terminal_.colours);
        const bool warn = i >= 1 && i <= all.size() && undelivered[static_cast<std::size_t>(all[i - 1])];
        out_ << WarningLine(line, terminal_.journal && warn) << '\n';
    }
    const Language language = LanguageOf(ctx_.settings.LANGUAGE);
    const StatusTexts& t = StatusTextsFor(language);
    if (!totalTime_.empty()) out_ << Fill(t.totalTime, {totalTime_}) << '\n';
    const RunSummary summary = SummaryOf(ctx_, status);
    out_ << WarningLine(SummaryLine(summary, language), terminal_.journal && summary.ok < summary.called) << '\n';
    // What did not end "OK" comes last, where a large night's failures are not lost among its rows.
    for (const LocationStatus& l : status.locations) {
        if (const std::string line = ClosingLine(ctx_, l); !line.empty())
            out_ << WarningLine(line, terminal_.journal) << '\n';
    }
    if (status.pastTheBook > 0) {
        out_ << WarningLine(Fill(t.pastTheBookRun, {Counted(static_cast<std::size_t>(ctx_.table.LeftOut), t.locations),
                                                    std::to_string(MaxLocations)}),
                            terminal_.journal)
             << '\n';
    }
    out_ << std::flush;
}

}  // namespace tellaris
