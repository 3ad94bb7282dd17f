#pragma once

#include <string>
#include <vector>

#include "core/local_date_time.h"
#include "session/program.h"
#include "session/row_state.h"
#include "session/run_summary.h"

namespace tellaris {

// How a location called by the run ended, and why not "OK".
struct CalledLocation {
    int row = 0;
    RowState state = RowState::None;
    std::string reason;
};

// A finished run as the machine-readable outputs give it.
struct RunFigures {
    LocalDateTime start;
    double durationSeconds = 0;
    RunSummary summary;
    int exitCode = 0;
    std::vector<CalledLocation> called;  // in book order

    const CalledLocation* find(int row) const;
};

// The figures of the run that just ended on the context: it started at start, startRun on the run clock,
// called these rows and ends the program with exitCode.
RunFigures RunFiguresOf(const Program& ctx, const std::vector<int>& called, const LocalDateTime& start, double startRun,
                        int exitCode);

// "ok", "failed", "stopped" (the run ended before the session did), "" for a location not called.
std::string OutcomeWord(RowState state);

}  // namespace tellaris
