#include "core/app_context.h"
#include "core/error_rule.h"
#include "session/run_loop.h"

namespace tellaris {

void WaitMs(AppContext& ctx, int ms) {
    if (ms <= 0) return;
    try {
        ctx.platform.clock->sleepMs(ms);
    } catch (const std::exception& e) {
        ReportError(ctx, std::string("WaitMs: ") + e.what());
    }
}

}  // namespace tellaris
