#pragma once

#include <cstdint>
#include <string>

namespace tellaris {

struct RunContext;

// The Start/Stop button: Start runs the checked locations; during a run it asks the run to stop.
void PressStartStop(const RunContext& ctx);

// What a front end asks of a run going on, logged as a stop by hand: ThisRound as the Stop button (the
// round closes, and a later round is still owed to failed rows), ForGood as a window that closes (the
// run ends when the pass closes).
enum class RunStop { ThisRound, ForGood };
void StopRun(const RunContext& ctx, RunStop how);

// What a stop signal does wherever the program waits for events: mails being sent or waited for end as not
// sent (nobody waits for a server the program is told to leave), a run stops as Stop stops it, every
// later round with it, and the check's calls (ReachLocations) begin no other.
void StopForSignal(const RunContext& ctx);

// Marks the checked locations and runs the loop; returns when the run has ended.
void StartConnect(const RunContext& ctx);

// The run loop of admission and processing passes over the rounds.
void Connect1(const RunContext& ctx);

// Waits ms milliseconds on the run clock without letting events run; it sleeps, never spins.
void WaitMs(const RunContext& ctx, int ms);

// The session log lines that open a run.
void WriteRunHeader(const RunContext& ctx);

// Gives free connection slots to waiting locations; current names the location being looked at.
void AdmissionPass(const RunContext& ctx, int& current);

// What a processing pass found: an active location at all, and a session that moved (its step, deadline
// or retries changed, or it left the run).
struct PassOutcome {
    bool metActive = false;
    bool moved = false;
};

// Lets every active location's session advance by one step.
PassOutcome ProcessingPass(const RunContext& ctx, int& current);

// The cool-down after a finished session (steps 99 to 249) and the release of its slot (step 250).
void CoolDownOrRelease(const RunContext& ctx, int location);

// Whole milliseconds on the run clock since the run started.
std::int32_t RunElapsedMs(const RunContext& ctx);

// After the loop was left: data file mail with the E switch, log closing, sockets, Start button, total time.
void EndOfRun(const RunContext& ctx);

// An error the run did not handle ends it at once; current is the location being processed (0 for none).
void ErrorExit(const RunContext& ctx, int current, const std::string& error);

}  // namespace tellaris
