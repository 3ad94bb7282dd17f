#include "session/take_every_outcome.h"

#include "platform/save_queue.h"
#include "report/mail_error.h"
#include "session/last_call_record.h"
#include "session/run_context.h"
#include "session/session_steps.h"

namespace tellaris {

void TakeEveryOutcome(const RunContext& ctx) {
    // Files still being saved are on disk before anyone looks for them, and what could not be saved
    // is reported.
    ctx.platform.saves->drain();
    TakeLeftSaveOutcomes(ctx);
    // That may have ended sessions, whose records go to the saves as well.
    AwaitLastCallRecords(ctx);
    // Finished sessions may have mailed their analysis reports; Stop ends the wait.
    AwaitMailOutcomes(ctx);
}

}  // namespace tellaris
