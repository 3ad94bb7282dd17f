#pragma once

namespace tellaris {

struct AppContext;

// The Start/Stop button: Start runs the checked locations; during a run it asks the run to stop.
void PressStartStop(AppContext& ctx);

// Marks the checked locations and runs the loop; returns when the run has ended.
void StartConnect(AppContext& ctx);

// The run loop of admission and processing passes over the rounds.
void Connect1(AppContext& ctx);

// Waits ms milliseconds on the run clock without letting events run; it sleeps, never spins.
void WaitMs(AppContext& ctx, int ms);

}  // namespace tellaris
