/*
 * Takes the command line program from its arguments to its exit status. main sets up the stop
 * signals first and then calls RunCli inside RunToAClearEnd, which turns an escaped standard
 * exception into one line and a status. RunCli answers a refusal, help and version before any
 * platform is built; the commands and the run share one Qt application object, one wired platform
 * and one Program. Apart from a refusal, a result passes through standardOutput.exitCode last,
 * which gets the chance to change the status.
 */
#include <QCoreApplication>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "core/version.h"
#include "console/archive_commands.h"
#include "platform/posix/stop_signals.h"
#include "app/run_to_a_clear_end.h"
#include "console/check_command.h"
#include "console/cli_arguments.h"
#include "console/console_platform.h"
#include "console/console_run.h"
#include "status/run_outcome.h"
#include "console/standard_output.h"
#include "console/status_command.h"

namespace {

int RunCli(int argc, char** argv) {
    // argv[0] is left out, so the reader sees just the words after the program's name.
    const tellaris::CliArguments arguments = tellaris::ReadCliArguments({argv + 1, argv + argc});
    tellaris::StderrMessages standardError;
    tellaris::StandardOutput standardOutput;
    switch (arguments.action) {
        case tellaris::CliArguments::Action::Refused:
            std::cerr << arguments.refusal << std::endl;
            return tellaris::ExitCode::StartUpStopped;
        case tellaris::CliArguments::Action::Help:
            std::cout << tellaris::CliUsage();
            return standardOutput.exitCode(tellaris::ExitCode::Done, standardError);
        case tellaris::CliArguments::Action::Version:
            std::cout << "tellaris-cli " << tellaris::VersionText() << std::endl;
            return standardOutput.exitCode(tellaris::ExitCode::Done, standardError);
        case tellaris::CliArguments::Action::Go: break;
    }

    QCoreApplication app(argc, argv);
    tellaris::ConsolePlatform platform;
    // Declared after the platform, so it is destroyed first, while the platform wired into it
    // still exists.
    auto ctx = std::make_unique<tellaris::Program>();
    platform.wire(*ctx);
    // ReadCliArguments refuses two commands together, so at most one of these tests holds and
    // their order does not matter; with no command it is a run.
    const int exitCode = arguments.has("check")            ? tellaris::RunCheck(*ctx, arguments, std::cout)
                         : arguments.has("status")         ? tellaris::RunStatus(*ctx, arguments, std::cout)
                         : arguments.has("export")         ? tellaris::RunExport(*ctx, arguments, std::cout)
                         : arguments.has("archive-import") ? tellaris::RunArchiveImport(*ctx, std::cout)
                                                           : tellaris::RunConsole(*ctx, arguments, std::cout);
    return standardOutput.exitCode(exitCode, standardError);
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything is locked or read: a stop signal at any moment ends the program at a safe point.
    tellaris::CatchStopSignals();
    return tellaris::RunToAClearEnd("tellaris-cli", [&] { return RunCli(argc, argv); });
}
