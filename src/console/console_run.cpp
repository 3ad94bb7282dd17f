#include "console/console_run.h"

#include <iostream>

#include "session/run_loop.h"
#include "startup/startup.h"
#include "console/console_progress.h"
#include "console/interrupt_stop.h"

namespace tellaris {

int RunConsole(Program& ctx, const CliArguments& arguments, std::ostream& out) {
    KeepRunningWhenOutputCloses();
    if (StartUp(ctx, arguments.switches()) == StartUpResult::Stopped) return ExitCode::StartUpStopped;
    // Nobody is there to click a message away: the console always runs as an auto-start.
    ctx.settings.SwitchA = true;
    if (!LoadLocations(ctx)) return ExitCode::StartUpStopped;

    const std::vector<int> called = RowsToCall(ctx);
    EventPump* const events = ctx.platform.events;
    {
        InterruptStop interrupts(ctx, *events);
        ConsoleProgress progress(ctx, out, &out == &std::cout ? StdoutTerminal() : ConsoleProgress::Terminal{});
        ctx.platform.events = &interrupts;
        ctx.platform.runView = &progress;
        StartConnect(ctx);
        ctx.platform.events = events;
        ctx.platform.runView = nullptr;
        progress.finish();
    }
    // The A switch keeps the error exit silent; the console still tells why the run ended early.
    if (!ctx.run.ErrorText.empty()) ctx.platform.messages->show("Session closed with errors: " + ctx.run.ErrorText);
    // A mail that was asked for and not sent is a failure of the night as well.
    for (const std::string& error : ctx.report.MailErrors) ctx.platform.messages->show(error);
    if (!ctx.report.MailErrors.empty()) return ExitCode::NotAllOk;
    return RunExitCode(ctx, called);
}

}  // namespace tellaris
