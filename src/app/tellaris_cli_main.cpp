#include <QCoreApplication>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "console/check_command.h"
#include "console/console_platform.h"
#include "console/console_run.h"
#include "console/status_command.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::vector<std::string> arguments(argv + 1, argv + argc);

    tellaris::ConsolePlatform platform;
    auto ctx = std::make_unique<tellaris::Program>();
    platform.wire(*ctx);
    if (tellaris::IsCheckCommand(arguments)) return tellaris::RunCheck(*ctx, arguments, std::cout);
    if (tellaris::IsStatusCommand(arguments)) return tellaris::RunStatus(*ctx, arguments, std::cout);
    return tellaris::RunConsole(*ctx, arguments, std::cout);
}
