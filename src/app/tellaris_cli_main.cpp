#include <QCoreApplication>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "core/version.h"
#include "console/archive_commands.h"
#include "console/check_command.h"
#include "console/cli_arguments.h"
#include "console/console_platform.h"
#include "console/console_run.h"
#include "console/run_outcome.h"
#include "console/status_command.h"

int main(int argc, char** argv) {
    const tellaris::CliArguments arguments = tellaris::ReadCliArguments({argv + 1, argv + argc});
    switch (arguments.action) {
        case tellaris::CliArguments::Action::Refused:
            std::cerr << arguments.refusal << std::endl;
            return tellaris::ExitCode::StartUpStopped;
        case tellaris::CliArguments::Action::Help: std::cout << tellaris::CliUsage(); return tellaris::ExitCode::Done;
        case tellaris::CliArguments::Action::Version:
            std::cout << "tellaris-cli " << tellaris::VersionText() << std::endl;
            return tellaris::ExitCode::Done;
        case tellaris::CliArguments::Action::Go: break;
    }

    QCoreApplication app(argc, argv);
    tellaris::ConsolePlatform platform;
    auto ctx = std::make_unique<tellaris::Program>();
    platform.wire(*ctx);
    if (arguments.has("check")) return tellaris::RunCheck(*ctx, arguments, std::cout);
    if (arguments.has("status")) return tellaris::RunStatus(*ctx, arguments, std::cout);
    if (arguments.has("export")) return tellaris::RunExport(*ctx, arguments, std::cout);
    if (arguments.has("archive-import")) return tellaris::RunArchiveImport(*ctx, std::cout);
    return tellaris::RunConsole(*ctx, arguments, std::cout);
}
