#include "console/console_run.h"

#include <iostream>

#include "core/text.h"
#include "platform/scoped_service.h"
#include "session/run_loop.h"
#include "startup/metrics_path.h"
#include "startup/startup.h"
#include "console/console_platform.h"
#include "console/console_progress.h"
#include "console/late_call.h"
#include "console/metrics_file.h"
#include "console/status_json.h"
#include "platform/save_batch.h"
#include "status/left_out.h"
#include "status/night_status.h"
#include "status/prepare_run.h"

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
    if (StartCommand(ctx, arguments.switches(), true) == StartUpResult::Stopped) return ExitCode::StartUpStopped;
    if (const std::string metrics = MetricsPath(ctx, arguments); !metrics.empty()) {
        if (const auto problem = MetricsPathProblem(*ctx.platform.files, metrics, ctx.platform.program.programFolder)) {
            ctx.platform.messages->show("The metrics file " + metrics + " " + *problem +
                                        ": a run writes only files of its own; this run ends without calling any logger");
            return ExitCode::StartUpStopped;
        }
    }
    const PreparedRun prepared = PrepareRun(ctx, true);
    if (!prepared.mayRun()) {
        ctx.platform.messages->show(*prepared.whyNot());
        return ExitCode::StartUpStopped;
    }
    if (prepared.fewerConnections) ctx.platform.messages->show(*prepared.fewerConnections);
    // Nobody is there to click a message away: the console always runs as an auto-start.
    ctx.settings.SwitchA = true;
    if (!LoadLocations(ctx)) return ExitCode::StartUpStopped;
    // The A switch keeps the book's and the list's messages silent; every location never called is named.
    if (const std::string past = PastTheBookMessage(ctx); !past.empty()) ctx.platform.messages->warn(past);
    for (int k : RowsLeftOut(ctx)) ctx.platform.messages->warn(LeftOutMessage(ctx, k));

    // The late call: nobody late is a good night, not a run without locations, unless one is left out.
    if (arguments.has("late") && !RowsToCall(ctx).empty() && KeepOnlyLateLocations(ctx, out) == 0)
        return RowsLeftOut(ctx).empty() && ctx.table.LeftOut == 0 ? ExitCode::Done : ExitCode::NotAllOk;

    const std::vector<int> called = RowsToCall(ctx);
    const LocalDateTime start = ctx.platform.clock->now();
    const double startRun = ctx.platform.clock->runSeconds();
    NightStatus status;
    {
        // The run's controls are the progress lines; they go back however the run leaves, before they end.
        ConsoleProgress progress(ctx, out, &out == &std::cout ? StdoutTerminal() : ConsoleProgress::Terminal{});
        const ScopedService<RunView> showProgress(ctx.platform.runView, progress);
        StartConnect(ctx);
        // What the run delivered, as the closing lines, the exit status and the outputs tell it.
        status = NightStatusOf(ctx);
        progress.finish(status);
    }
    // The A switch keeps the error exit silent; the console still tells why the run ended early.
    if (!ctx.run.ErrorText.empty()) ctx.platform.messages->show("Session closed with errors: " + ctx.run.ErrorText);
    // A mail that was asked for and not sent is a failure of the night as well.
    for (const std::string& error : ctx.report.MailErrors) ctx.platform.messages->warn(error);
    // So is what the run could not write: the A switch kept it from a message box.
    for (const std::string& lost : ctx.report.LostWrites) ctx.platform.messages->show(lost);
    // And a day the archive could not take, though its files are saved: the next run archives it.
    for (const std::string& error : ctx.run.ArchiveErrors) ctx.platform.messages->warn(error);
    int exitCode = RunExitCode(ctx, called, status);

    const bool json = arguments.has("json");
    const std::string metrics = MetricsPath(ctx, arguments);
    if (!json && metrics.empty()) return exitCode;
    RunFigures figures = RunFiguresOf(ctx, status, called, start, startRun, exitCode);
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
