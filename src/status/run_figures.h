#pragma once

#include <string>
#include <vector>

#include "core/local_date_time.h"
#include "session/program.h"
#include "session/row_state.h"
#include "session/run_summary.h"
#include "status/night_status.h"

namespace tellaris {

// How a location called by the run ended, and why not "OK".
struct CalledLocation {
    int row = 0;
    RowState state = RowState::None;
    Reason reason;
};

// A finished run as the machine-readable outputs give it.
struct RunFigures {
    LocalDateTime start;
    double durationSeconds = 0;
    RunSummary summary;
    int exitCode = 0;
    std::vector<CalledLocation> called;  // in book order
    int leftOut = 0;                     // locations of the book the run never called (LeftOutReason, past 1000)

    const CalledLocation* find(int row) const;
};

// The run's locations as the machine-readable outputs count them: each once, by its last session, so
// that ok, okStillLate, failed and stopped add up to those the run was to call. Failed includes those
// still to be called again; stopped every location the run ended before its session did, begun or not.
struct RunCounts {
    int toCall = 0;
    int ok = 0;
    int okStillLate = 0;
    int failed = 0;
    int stopped = 0;
};
RunCounts CountsOf(const RunSummary& summary);

// Whether l's session in the run that has ended on the context ended "OK" with l still behind: the one
// rule of the closing lines, the summaries, the exit status and the window's rows. Never while a run goes
// on, as the folders are read at its end.
bool EndedOkStillLate(const Program& ctx, const LocationStatus& l);

// The run's summary with the locations that ended "OK" still behind (by status, read after the run)
// counted apart from the OK ones.
RunSummary SummaryOf(const Program& ctx, const NightStatus& status);

// The figures of the run that just ended on the context: it started at start, startRun on the run clock,
// called these rows and ends the program with exitCode; status is read after the run.
RunFigures RunFiguresOf(const Program& ctx, const NightStatus& status, const std::vector<int>& called,
                        const LocalDateTime& start, double startRun, int exitCode);

// "ok", "failed", "stopped" (the run ended before the session did), "" for a location not called.
std::string OutcomeWord(RowState state);

}  // namespace tellaris
