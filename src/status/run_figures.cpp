/*
 * Boils a run down to figures. The sessions on the context give each row's state, and the night
 * status read afterwards moves rows that ended "OK" but are still behind out of the OK count.
 * RunFiguresOf gathers the result, while CountsOf and OutcomeWord fold the finer states into
 * fewer.
 */
#include "status/run_figures.h"

namespace tellaris {

const CalledLocation* RunFigures::find(int row) const {
    for (const CalledLocation& c : called) {
        if (c.row == row) return &c;
    }
    return nullptr;
}

bool EndedOkStillLate(const Program& ctx, const LocationStatus& l) {
    return !ctx.run.Running && l.behind && RowStateOf(ctx.run.session(l.row), false) == RowState::Ok;
}

RunSummary SummaryOf(const Program& ctx, const NightStatus& status) {
    RunSummary summary = SummaryOf(ctx);
    for (const LocationStatus& l : status.locations) {
        if (EndedOkStillLate(ctx, l)) {
            // Moves the location between two counts, so their sum stays: 10 OK with 2 of them
            // still behind becomes 8 and 2.
            --summary.ok;
            ++summary.okStillLate;
        }
    }
    return summary;
}

RunFigures RunFiguresOf(const Program& ctx, const NightStatus& status, const std::vector<int>& called,
                        const LocalDateTime& start, double startRun, int exitCode) {
    RunFigures figures;
    figures.start = start;
    figures.durationSeconds = ctx.platform.clock->runSeconds() - startRun;
    figures.summary = SummaryOf(ctx, status);
    figures.leftOut = static_cast<int>(status.leftOutCount()) + status.pastTheBook;
    figures.exitCode = exitCode;
    for (const int row : called) {
        const LocationSession& session = ctx.run.session(row);
        figures.called.push_back({row, RowStateOf(session, false), LastFailure(session, ctx.run.ErrorText)});
    }
    return figures;
}

RunCounts CountsOf(const RunSummary& s) {
    // With 12 called, 7 OK, 1 OK but still late, 2 failed, 1 to be called again and 1 waiting,
    // this gives 12, 7, 1, 3, 1.
    return {s.called, s.ok, s.okStillLate, s.failed + s.calledAgain, s.stopped + s.notReached + s.waiting + s.running};
}

std::string OutcomeWord(RowState state) {
    switch (state) {
        case RowState::Ok: return "ok";
        case RowState::CalledAgain:
        case RowState::Failed: return "failed";
        case RowState::Waiting:
        case RowState::Running:
        case RowState::Stopped: return "stopped";
        case RowState::None: break;
    }
    return "";
}

}  // namespace tellaris
