/*
 * Sleeps through the platform clock for a positive time and reports a standard exception instead
 * of passing it on.
 */
#include "session/run_context.h"
#include "platform/error_rule.h"
#include "session/run_loop.h"

namespace tellaris {

void WaitMs(const RunContext& ctx, int ms) {
    if (ms <= 0) return;
    try {
        ctx.platform.clock->sleepMs(ms);
    } catch (const std::exception& e) {
        ReportError(ctx, std::string("WaitMs: ") + e.what());
    }
}

}  // namespace tellaris
