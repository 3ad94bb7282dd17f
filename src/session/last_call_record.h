#pragma once

namespace tellaris {

struct RunContext;

// Hands the location's record of its last calls, for the session that just ended with its outcome, to
// the run's saves: the attempt, its reason, a success, and what the memory held when this session
// downloaded it. A record that cannot be saved is a line in the session log and one of the run's lost writes,
// never a fault of the run.
void RecordLastCall(const RunContext& ctx, int location);

// Waits until every record handed over is saved and writes the line of each that could not be: before
// the run's last lines.
void AwaitLastCallRecords(const RunContext& ctx);

}  // namespace tellaris
