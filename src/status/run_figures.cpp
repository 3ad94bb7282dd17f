#include "status/run_figures.h"

namespace tellaris {

const CalledLocation* RunFigures::find(int row) const {
    for (const CalledLocation& c : called) {
        if (c.row == row) return &c;
    }
    return nullptr;
}

RunFigures RunFiguresOf(const Program& ctx, const std::vector<int>& called, const LocalDateTime& start, double startRun,
                        int exitCode) {
    RunFigures figures;
    figures.start = start;
    figures.durationSeconds = ctx.platform.clock->runSeconds() - startRun;
    figures.summary = SummaryOf(ctx);
    figures.exitCode = exitCode;
    for (const int row : called) {
        const LocationSession& session = ctx.run.session(row);
        figures.called.push_back({row, RowStateOf(session, false), FailureText(session, ctx.run.ErrorText)});
    }
    return figures;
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
