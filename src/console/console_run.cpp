#include "console/console_run.h"

#include <iostream>

#include "core/text.h"
#include "platform/held_saves.h"
#include "platform/posix/open_file_limit.h"
#include "platform/scoped_service.h"
#include "session/run_loop.h"
#include "startup/port_number.h"
#include "startup/settings_ranges.h"
#include "startup/startup.h"
#include "console/console_progress.h"
#include "console/interrupt_stop.h"
#include "console/late_call.h"
#include "console/metrics_file.h"
#include "platform/save_batch.h"
#include "console/night_status.h"
#include "console/status_json.h"

namespace tellaris {

namespace {

// The metrics file a run writes: --metrics FILE, else METRICSFILE (relative to the program folder);
// empty for none.
std::string MetricsPath(const Program& ctx, const CliArguments& arguments) {
    if (arguments.has("metrics")) return arguments.value("metrics");
    const std::string& path = ctx.settings.METRICSFILE;
    if (path.empty() || path.front() == '/') return path;
    return ctx.platform.program.programFolder + path;
}

}  // namespace

int RunConsole(Program& ctx, const CliArguments& arguments, std::ostream& out) {
    KeepRunningWhenOutputCloses();
    if (const auto inUse = HoldProgramFolder(ctx.platform)) {
        ctx.platform.messages->show(*inUse);
        return ExitCode::StartUpStopped;
    }
    if (StartUp(ctx, arguments.switches()) == StartUpResult::Stopped) return ExitCode::StartUpStopped;
    const OpenFileRoom room = RaiseOpenFileLimit();
    if (const auto fewer = TakeConnectionsTheFilesServe(ctx.settings, room)) ctx.platform.messages->show(*fewer);
    LimitSaveFilesOpenAtOnce(SaveFilesOpenAtOnce(ctx.settings.MAXCONNECTIONS, room));
    // Nobody is there to click a message away: the console always runs as an auto-start.
    ctx.settings.SwitchA = true;
    if (!LoadLocations(ctx)) return ExitCode::StartUpStopped;
    // The A switch keeps the book's own message silent; locations never called must still be named.
    if (ctx.table.LeftOut > 0) {
        ctx.platform.messages->show("Orvelle.ini: " + Plural(static_cast<std::size_t>(ctx.table.LeftOut), "location") +
                                    " after the first " + std::to_string(MaxLocations) +
                                    " left out; a run never calls them");
    }

    // The A switch keeps the list's messages silent; a location the night misses for its port is named.
    const std::vector<int> leftOut = RowsLeftOutForTheirPort(ctx);
    for (int k : leftOut) {
        const Location& loc = ctx.table.location(k);
        ctx.platform.messages->warn(LocationFaultMessage(k, loc, UnusablePortNumberMessage(loc.PORTNUMBER)));
    }

    // The late call: nobody late is a good night, not a run without locations.
    if (arguments.has("late") && !RowsToCall(ctx).empty() && KeepOnlyLateLocations(ctx, out) == 0)
        return ExitCode::Done;

    const std::vector<int> called = RowsToCall(ctx);
    const LocalDateTime start = ctx.platform.clock->now();
    const double startRun = ctx.platform.clock->runSeconds();
    {
        // The run's events pass the interrupt check and its controls are the progress lines; both go
        // back however the run leaves, before the two end.
        InterruptStop interrupts(ctx, *ctx.platform.events);
        ConsoleProgress progress(ctx, out, &out == &std::cout ? StdoutTerminal() : ConsoleProgress::Terminal{});
        const ScopedService<EventPump> checkInterrupts(ctx.platform.events, interrupts);
        const ScopedService<RunView> showProgress(ctx.platform.runView, progress);
        StartConnect(ctx);
        progress.finish();
    }
    // The A switch keeps the error exit silent; the console still tells why the run ended early.
    if (!ctx.run.ErrorText.empty()) ctx.platform.messages->show("Session closed with errors: " + ctx.run.ErrorText);
    // A mail that was asked for and not sent is a failure of the night as well.
    for (const std::string& error : ctx.report.MailErrors) ctx.platform.messages->show(error);
    // So is a day the archive could not take, though its files are saved: the next run archives it.
    for (const std::string& error : ctx.run.ArchiveErrors) ctx.platform.messages->show(error);
    int exitCode =
        ctx.report.MailErrors.empty() && ctx.run.ArchiveErrors.empty() && ctx.table.LeftOut == 0 && leftOut.empty()
            ? RunExitCode(ctx, called)
            : ExitCode::NotAllOk;

    const bool json = arguments.has("json");
    const std::string metrics = MetricsPath(ctx, arguments);
    if (!json && metrics.empty()) return exitCode;
    const NightStatus status = NightStatusOf(ctx);
    RunFigures figures = RunFiguresOf(ctx, called, start, startRun, exitCode);
    if (!metrics.empty()) {
        if (const auto error = ReplaceFile(*ctx.platform.files, metrics, MetricsText(status, figures))) {
            ctx.platform.messages->show("The metrics file " + metrics + " was not written: " + *error);
            exitCode = figures.exitCode = ExitCode::NotAllOk;
        }
    }
    if (json) out << StatusJson(status, &figures) << std::flush;
    return exitCode;
}

}  // namespace tellaris
