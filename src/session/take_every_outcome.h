#pragma once

namespace tellaris {

struct RunContext;

// Waits for every outcome a run has handed over (file batches, records of the last calls, analysis
// report mails) and writes their lines. However a run ends, this comes before its last log line, so
// that the log, the records and the status read from them all tell the same night. errorAt is the
// location the error exit ended the run at (0 for none): the error is its outcome and its last record.
void TakeEveryOutcome(const RunContext& ctx, int errorAt);

}  // namespace tellaris
