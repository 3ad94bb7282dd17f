#include "console/console_platform.h"

#include "platform/posix/stop_signals.h"
#include "session/run_loop.h"

namespace tellaris {

void ConsolePlatform::wire(Program& ctx) {
    real.attach(ctx.platform);
    ctx.platform.messages = &messages;
    real.events.stopHere = [&ctx] { StopForSignal(ctx); };
}

StartUpHooks StopSignalHooks() {
    StartUpHooks hooks;
    hooks.stopAsked = [] { return StopSignalled() != 0; };
    return hooks;
}

}  // namespace tellaris
