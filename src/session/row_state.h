#pragma once

#include <string>

#include "core/location_list.h"

namespace tellaris {

// Where a row's session stands, as its list texts tell it.
enum class RowState {
    None,         // no run is going and the row has no outcome
    Waiting,      // marked for this run, not admitted yet
    Running,      // its session is going
    Ok,           // "OK"
    CalledAgain,  // "-": called again in the next round
    Failed,       // "FAILED", or "FOUT" after the error exit
};

// The state of row k; runGoing says whether a run is going now. The texts decide, never colours or
// order, so every front end shows the same states.
RowState RowStateOf(const LocationList& list, int row, bool runGoing);

// The state's name in the legend.
std::string RowStateName(RowState state);

}  // namespace tellaris
