#pragma once

#include <string>

namespace tellaris {

struct Program;

// The locations of the current or last run by their state: each location counts once, by where its
// last session stands, so a location called again in a later round is not counted twice.
struct RunSummary {
    int called = 0;  // every location the run marked
    int waiting = 0;
    int running = 0;
    int ok = 0;
    int calledAgain = 0;  // failed, called again in the next round
    int failed = 0;
    int stopped = 0;
    int round = 0;         // the round going on now, 0 when no run is going
    int rounds = 0;        // REDIAL
    bool mailing = false;  // the run mails the data files after its last session
    int notReached = 0;    // the run ended before it called them; not among `stopped`
    // Ended "OK" but still behind in their deliveries, not among `ok`: the status model (status/) counts
    // them, SummaryOf does not.
    int okStillLate = 0;
};

RunSummary SummaryOf(const Program& ctx);

}  // namespace tellaris
