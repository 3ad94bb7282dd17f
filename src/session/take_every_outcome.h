#pragma once

namespace tellaris {

struct RunContext;

// Waits for every outcome a run has handed over (file batches, records of the last calls, analysis
// report mails) and writes their lines. However a run ends, this comes before its last log line, so
// that the log, the records and the status read from them all tell the same night.
void TakeEveryOutcome(const RunContext& ctx);

}  // namespace tellaris
