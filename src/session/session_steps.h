#pragma once

#include "session/location_session.h"

namespace tellaris {

struct AppContext;

// Runs the handler of the location's current Step once (steps 0 and 300 do nothing).
void RunSessionStep(AppContext& ctx, int location);

// Connection (1, 2).
void StepTakeSocket(AppContext& ctx, int location);
void StepWaitConnected(AppContext& ctx, int location);
// Location code (3, 4).
void StepAskLocationCode(AppContext& ctx, int location);
void StepReceiveLocationCode(AppContext& ctx, int location);
// Logger clock (5 to 10).
void StepAskClock(AppContext& ctx, int location);
void StepReceiveClock(AppContext& ctx, int location);
void StepSetClock(AppContext& ctx, int location);
void StepWaitAcknowledge(AppContext& ctx, int location);
void StepAskClockAgain(AppContext& ctx, int location);
void StepCheckClock(AppContext& ctx, int location);
// Memory size (11, 12).
void StepAskMemSize(AppContext& ctx, int location);
void StepReceiveMemSize(AppContext& ctx, int location);
// Counts of today (17 to 22).
void StepAskTodaySize(AppContext& ctx, int location);
void StepCheckTodaySize(AppContext& ctx, int location);
void StepAskTodayData(AppContext& ctx, int location);
void StepReceiveTodayData(AppContext& ctx, int location);
void StepDayFileToday(AppContext& ctx, int location);
void StepMaFileToday(AppContext& ctx, int location);
// Memory download (30 to 35).
void StepAskBlock(AppContext& ctx, int location);
void StepReceiveBlock(AppContext& ctx, int location);
void StepAskPointer(AppContext& ctx, int location);
void StepReceivePointer(AppContext& ctx, int location);
void StepDayFilesFromMemory(AppContext& ctx, int location);
void StepMaFilesFromMemory(AppContext& ctx, int location);
// The outcome of a location's session, in the session and in list column 12 ("Total OK").
void SetOutcome(AppContext& ctx, int location, Outcome outcome);

// Outcome (97, 98).
void SessionSucceeded(AppContext& ctx, int location);
void SessionFailed(AppContext& ctx, int location);

}  // namespace tellaris
