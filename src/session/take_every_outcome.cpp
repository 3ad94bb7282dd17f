#include "session/take_every_outcome.h"

#include "platform/save_queue.h"
#include "report/mail_error.h"
#include "session/archive_saved_days.h"
#include "session/last_call_record.h"
#include "session/run_context.h"
#include "session/session_steps.h"

namespace tellaris {

void TakeEveryOutcome(const RunContext& ctx, int errorAt) {
    // Files still being saved are on disk before anyone looks for them, and what could not be saved
    // is reported.
    ctx.platform.saves->drain();
    TakeLeftSaveOutcomes(ctx);
    // After its files' outcome, which may have failed its session: the error is the last word.
    if (errorAt >= 1 && errorAt <= ctx.list.rowCount()) {
        SetOutcome(ctx, errorAt, Outcome::ErrorExit);
        RecordLastCall(ctx, errorAt);
    }
    // That may have ended sessions, whose records go to the saves as well.
    AwaitLastCallRecords(ctx);
    // The days handed to the archive, and the lines of what it could not take.
    AwaitArchive(ctx);
    // Finished sessions may have mailed their analysis reports; Stop ends the wait.
    AwaitMailOutcomes(ctx);
}

}  // namespace tellaris
