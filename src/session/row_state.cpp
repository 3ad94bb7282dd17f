/*
 * Derives from a session's outcome, its Active mark and the state of the run where a location
 * stands, and picks the reason to show for a failure.
 */
#include "session/row_state.h"

namespace tellaris {

RowState RowStateOf(const LocationSession& ses, bool runGoing) {
    // The outcome goes first, so an ended session shows its result even while still marked Active.
    switch (ses.outcome) {
        case Outcome::Ok: return RowState::Ok;
        case Outcome::CalledAgain: return runGoing ? RowState::CalledAgain : RowState::Failed;
        case Outcome::Failed:
        case Outcome::ErrorExit: return RowState::Failed;
        case Outcome::None: break;
    }
    // Sessions stay marked until their slot is released; a run that ends leaves them so.
    if (!ses.Active) return RowState::None;
    if (!runGoing) return RowState::Stopped;
    return ses.step == Step::Waiting ? RowState::Waiting : RowState::Running;
}

Reason LastFailure(const LocationSession& ses, const std::string& errorText) {
    switch (ses.outcome) {
        case Outcome::CalledAgain:
        case Outcome::Failed: return ses.failure.reason;
        case Outcome::ErrorExit: return UnforeseenReason(errorText);
        default: return {};
    }
}

}  // namespace tellaris
