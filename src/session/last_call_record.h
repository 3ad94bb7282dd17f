#pragma once

namespace tellaris {

struct RunContext;

// Writes the location's record of its last calls for the session that just ended with its outcome: the
// attempt, its reason, a success, and what the memory held when this session downloaded it. A record
// that cannot be saved is a line in the session log, never a fault of the run.
void RecordLastCall(const RunContext& ctx, int location);

}  // namespace tellaris
