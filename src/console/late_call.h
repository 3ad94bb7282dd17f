#pragma once

#include <ostream>

#include "session/program.h"

namespace tellaris {

// The late call (--late): of the locations marked for the run, keeps marked only those that are late by
// the rule of --status (NightStatus: IsLate, with the TDO switch as the run has it), and says on out which
// it calls.
// Returns how many stay marked.
int KeepOnlyLateLocations(Program& ctx, std::ostream& out);

}  // namespace tellaris
