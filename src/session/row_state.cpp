/*
 * Derives a location's row state and failure text from its session. A settled outcome decides
 * first; only a session without one is judged by its Active mark, the run and its step.
 */
#include "session/row_state.h"

#include "core/text.h"

namespace tellaris {

RowState RowStateOf(const LocationSession& ses, bool runGoing) {
    switch (ses.outcome) {
        case Outcome::Ok: return RowState::Ok;
        case Outcome::CalledAgain: return runGoing ? RowState::CalledAgain : RowState::Failed;
        case Outcome::Failed:
        case Outcome::ErrorExit: return RowState::Failed;
        case Outcome::None: break;
    }
    // Sessions stay marked until their slot is released; a run that ends leaves them so.
    if (!ses.Active) return RowState::None;
    // Tested before the step, so a session still waiting when the run ended gives Stopped, not
    // Waiting.
    if (!runGoing) return RowState::Stopped;
    return ses.step == Step::Waiting ? RowState::Waiting : RowState::Running;
}

std::string FailureText(const LocationSession& ses, const std::string& errorText) {
    switch (ses.outcome) {
        case Outcome::CalledAgain:
        case Outcome::Failed: break;
        case Outcome::ErrorExit: return errorText;
        default: return "";
    }
    // A message of blanks trims to empty, and the failure's own words then take its place.
    const std::string line = Trim(ses.failure.messages.message2);
    return line.empty() ? ses.failure.words : line;
}

}  // namespace tellaris
