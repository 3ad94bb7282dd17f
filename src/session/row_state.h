#pragma once

#include <string>

#include "session/location_session.h"

namespace tellaris {

// Where a location's session stands, from its typed state.
enum class RowState {
    None,         // not called in the last run, and no run calls it now
    Waiting,      // marked for this run, not admitted yet
    Running,      // its session is going
    Ok,           // "OK"
    CalledAgain,  // "-" while the run goes on: called again in the next round
    Failed,       // "FAILED", "FOUT", or "-" once the run is over: its last session failed
    Stopped,      // the run ended (Stop, or the error exit) before this location's session did
};

// The state of a location's session; runGoing says whether a run is going now. Every front end shows
// these states, never its own reading of the list texts.
RowState RowStateOf(const LocationSession& session, bool runGoing);

// Why the location's last session failed: its step's reason; errorText, in its own words, for the
// location the error exit ended. None unless the last session failed.
Reason LastFailure(const LocationSession& session, const std::string& errorText);

}  // namespace tellaris
