#pragma once

#include "session/location_session.h"

namespace tellaris {

struct RunContext;

// Runs the handler of the location's current Step once (steps 0 and 300 do nothing).
void RunSessionStep(const RunContext& ctx, int location);

// Connection (1, 2).
void StepTakeSocket(const RunContext& ctx, int location);
void StepWaitConnected(const RunContext& ctx, int location);
// Location code (3, 4).
void StepAskLocationCode(const RunContext& ctx, int location);
void StepReceiveLocationCode(const RunContext& ctx, int location);
// Logger clock (5 to 10).
void StepAskClock(const RunContext& ctx, int location);
void StepReceiveClock(const RunContext& ctx, int location);
void StepSetClock(const RunContext& ctx, int location);
void StepWaitAcknowledge(const RunContext& ctx, int location);
void StepAskClockAgain(const RunContext& ctx, int location);
void StepCheckClock(const RunContext& ctx, int location);
// Memory size (11, 12).
void StepAskMemSize(const RunContext& ctx, int location);
void StepReceiveMemSize(const RunContext& ctx, int location);
// Counts of today (17 to 22).
void StepAskTodaySize(const RunContext& ctx, int location);
void StepCheckTodaySize(const RunContext& ctx, int location);
void StepAskTodayData(const RunContext& ctx, int location);
void StepReceiveTodayData(const RunContext& ctx, int location);
void StepDayFileToday(const RunContext& ctx, int location);
void StepMaFileToday(const RunContext& ctx, int location);
// Memory download (30 to 35).
void StepAskBlock(const RunContext& ctx, int location);
void StepReceiveBlock(const RunContext& ctx, int location);
void StepAskPointer(const RunContext& ctx, int location);
void StepReceivePointer(const RunContext& ctx, int location);
void StepDayFilesFromMemory(const RunContext& ctx, int location);
void StepMaFilesFromMemory(const RunContext& ctx, int location);
// Once the save queue is drained at the end of a run: takes every batch's outcome that a step did not
// take, with its SaveError lines, and fails the unfinished sessions whose files were not all saved.
void TakeLeftSaveOutcomes(const RunContext& ctx);
// The outcome of a location's session, in the session and in list column 12 ("Total OK").
void SetOutcome(const RunContext& ctx, int location, Outcome outcome);

// Outcome (97, 98).
void SessionSucceeded(const RunContext& ctx, int location);
void SessionFailed(const RunContext& ctx, int location);

}  // namespace tellaris
