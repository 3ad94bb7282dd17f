#include "session/row_state.h"

#include "core/list_cell.h"
#include "session/step.h"

namespace tellaris {

RowState RowStateOf(const LocationList& list, int row, bool runGoing) {
    switch (list.cell(row, Column::TotalOK).kind) {
        case Cell::Kind::Ok: return RowState::Ok;
        case Cell::Kind::Dash: return RowState::CalledAgain;
        case Cell::Kind::Failed:
        case Cell::Kind::Fout: return RowState::Failed;
        default: break;
    }
    // Texts left by a run that was stopped say nothing once it is over.
    if (!runGoing) return RowState::None;
    // Admission writes "Try", the connection "OK"; Start empties the column.
    if (!list.cell(row, Column::Connect).empty()) return RowState::Running;
    // Every pass writes the step of each marked row; step 0 is a row still waiting for a slot. The step
    // column keeps the last run's numbers until then, so only a checked row can be waiting.
    if (list.checked(row) && list.cell(row, Column::Stap) == Cell::number(StepNumber(Step::Waiting))) return RowState::Waiting;
    return RowState::None;
}

std::string RowStateName(RowState state) {
    switch (state) {
        case RowState::None: return "";
        case RowState::Waiting: return "waiting";
        case RowState::Running: return "running";
        case RowState::Ok: return "OK";
        case RowState::CalledAgain: return "- called again";
        case RowState::Failed: return "FAILED";
    }
    return "";
}

}  // namespace tellaris
