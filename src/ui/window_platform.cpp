/*
 * Hooks the real platform, message boxes and the signal-driven stop into a program context.
 */
#include "ui/window_platform.h"

#include "session/run_loop.h"

namespace tellaris {

void WindowPlatform::wire(Program& ctx) {
    real.attach(ctx.platform);
    ctx.platform.messages = &messages;
    real.events.stopHere = [&ctx] { StopForSignal(ctx); };
}

}  // namespace tellaris
