#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "session/program.h"
#include "status/night_status.h"
#include "platform/run_view.h"
#include "console/row_colours.h"

namespace tellaris {

// Shows a run's progress from the location list: on a terminal a table redrawn a few times a second,
// elsewhere one line each time a row's outcome (Total OK) is written. As the run's view it keeps the
// total time that the run writes.
class ConsoleProgress : public RunView {
public:
    // The terminal the live table is drawn on; rows 0 for line output.
    struct Terminal {
        int rows = 0;
        int columns = 80;
        TerminalColours colours = TerminalColours::None;  // the rows in their states' colours
        bool journal = false;  // the output is the journal's stream: a failure's line carries its priority
    };

    ConsoleProgress(Program& ctx, std::ostream& out, Terminal terminal);

    ConsoleProgress(const ConsoleProgress&) = delete;
    ConsoleProgress& operator=(const ConsoleProgress&) = delete;

    void setStartButton(const std::string&, bool) override {}
    void setLogButtonEnabled(bool) override {}
    void setTotalTime(const std::string& text) override { totalTime_ = text; }

    // The final table, the run's total time, its summary and the closing lines of what did not end "OK",
    // ended "OK" still behind, or was never called, by status read after the run; the progress stops
    // listening.
    void finish(const NightStatus& status);

private:
    void changed(int row, Column column);
    void redraw();
    std::vector<int> rowsToShow() const;
    // A line about the row, with the warning priority on the journal when the row did not deliver.
    std::string rowLine(int row, const std::string& line) const;

    Program& ctx_;
    std::ostream& out_;
    const Terminal terminal_;
    int linesDrawn_ = 0;
    std::string totalTime_;
    // The run clock at the last redraw; none yet, so the first change draws, even just after the boot.
    std::optional<double> lastDraw_;
    Subscription changes_;  // ends with the progress, or at finish()
};

// The size of the terminal on standard output; rows 0 when it is no terminal, such as the journal.
ConsoleProgress::Terminal StdoutTerminal();

}  // namespace tellaris
