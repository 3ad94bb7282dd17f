/*
 * Ties a Program to the console's services and starts it up; wire must come before StartCommand,
 * which reaches files and messages through ctx.platform.
 */
#include "console/console_platform.h"

#include "platform/posix/stop_signals.h"
#include "session/run_loop.h"

namespace tellaris {

void ConsolePlatform::wire(Program& ctx) {
    real.attach(ctx.platform);
    ctx.platform.messages = &messages;
    // The callback holds ctx by reference, so ctx must still exist whenever it is called.
    real.events.stopHere = [&ctx] { StopForSignal(ctx); };
}

StartUpResult StartCommand(Program& ctx, const std::vector<std::string>& switches, bool wait) {
    if (const auto problem = SettingsReadProblem(*ctx.platform.files, ctx.platform.program.programFolder)) {
        ctx.platform.messages->show(*problem);
        return StartUpResult::Stopped;
    }
    StartUpHooks hooks;
    // Any nonzero result counts as a request to stop, whichever signal it was.
    hooks.stopAsked = [] { return StopSignalled() != 0; };
    hooks.startWait = wait;
    return StartUp(ctx, switches, hooks);
}

}  // namespace tellaris
