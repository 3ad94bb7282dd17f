#include "core/app_context.h"
#include "session/list_columns.h"
#include "session/run_loop.h"
#include "session/session_steps.h"

namespace tellaris {

void RunSessionStep(AppContext& ctx, int location) {
    const int step = ctx.table.session(location).Step;
    switch (step) {
        case 1: StepTakeSocket(ctx, location); return;
        case 2: StepWaitConnected(ctx, location); return;
        case 3: StepAskLocationCode(ctx, location); return;
        case 4: StepReceiveLocationCode(ctx, location); return;
        case 5: StepAskClock(ctx, location); return;
        case 6: StepReceiveClock(ctx, location); return;
        case 7: StepSetClock(ctx, location); return;
        case 8: StepWaitAcknowledge(ctx, location); return;
        case 9: StepAskClockAgain(ctx, location); return;
        case 10: StepCheckClock(ctx, location); return;
        case 11: StepAskMemSize(ctx, location); return;
        case 12: StepReceiveMemSize(ctx, location); return;
        case 17: StepAskTodaySize(ctx, location); return;
        case 18: StepCheckTodaySize(ctx, location); return;
        case 19: StepAskTodayData(ctx, location); return;
        case 20: StepReceiveTodayData(ctx, location); return;
        case 21: StepDayFileToday(ctx, location); return;
        case 22: StepMaFileToday(ctx, location); return;
        case 30: StepAskBlock(ctx, location); return;
        case 31: StepReceiveBlock(ctx, location); return;
        case 32: StepAskPointer(ctx, location); return;
        case 33: StepReceivePointer(ctx, location); return;
        case 34: StepDayFilesFromMemory(ctx, location); return;
        case 35: StepMaFilesFromMemory(ctx, location); return;
        case 97: SessionSucceeded(ctx, location); return;
        case 98: SessionFailed(ctx, location); return;
        default:
            if (step >= 99 && step <= 250) CoolDownOrRelease(ctx, location);
            return;
    }
}

void CoolDownOrRelease(AppContext& ctx, int location) {
    LocationSession& ses = ctx.table.session(location);
    if (ses.Step == 250) {
        ctx.run.ActiveCount -= 1;
        ses.Step = 300;
        ses.Active = false;
    } else if (ses.Step > 109) {
        ses.Step = 250;
    } else {
        ses.Step += 1;
    }
}

bool ProcessingPass(AppContext& ctx, int& current) {
    bool metActive = false;
    for (int j = 1; j <= ctx.table.LocationCount; ++j) {
        current = j;
        LocationSession& ses = ctx.table.session(j);
        if (ses.Active) {
            metActive = true;
            // Only sessions that hold a slot pause, so a long list of waiting rows cannot stretch a pass.
            if (ses.Step != 0) WaitMs(ctx, 2);
            ctx.list.setText(j, Column::Stap, std::to_string(ses.Step));
            RunSessionStep(ctx, j);
        }
        if (ctx.platform.events) ctx.platform.events->processEvents();
    }
    current = 0;
    return metActive;
}

}  // namespace tellaris
