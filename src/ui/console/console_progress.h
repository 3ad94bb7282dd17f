#pragma once

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/app_context.h"

namespace tellaris {

// Shows a run's progress from the location list: on a terminal a table redrawn a few times a second,
// elsewhere one line each time a row's outcome (Total OK) is written.
class ConsoleProgress {
public:
    // terminalRows: the height of the terminal for the live table, 0 for line output.
    ConsoleProgress(AppContext& ctx, std::ostream& out, int terminalRows);

    ~ConsoleProgress();
    ConsoleProgress(const ConsoleProgress&) = delete;
    ConsoleProgress& operator=(const ConsoleProgress&) = delete;

    // The final table and the run's total time; the progress stops listening.
    void finish(const std::string& totalTime);

private:
    void changed(int row, int column);
    void redraw();
    std::vector<int> rowsToShow() const;

    AppContext& ctx_;
    std::ostream& out_;
    const int terminalRows_;
    int linesDrawn_ = 0;
    std::chrono::steady_clock::time_point lastDraw_{};
    // The list keeps its change handlers; this tells them whether the progress still listens.
    std::shared_ptr<ConsoleProgress*> listening_;
};

// The height of the terminal on standard output, or 0 when it is no terminal.
int TerminalRows();

}  // namespace tellaris
