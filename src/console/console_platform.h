#pragma once

#include <string>
#include <vector>

#include "session/program.h"
#include "platform/qt/stderr_messages.h"
#include "platform/real/real_platform.h"
#include "startup/startup.h"

namespace tellaris {

// The platform of the program without a window: the shared real platform, messages on standard error.
// Needs a QCoreApplication; it must outlive the context it is wired to.
struct ConsolePlatform {
    RealPlatform real;
    StderrMessages messages;

    void wire(Program& ctx);
};

// The start-up of a run, with its wait, which a stop signal ends, or of the status (no splash, so no wait).
// Without a Tellaris.ini to read no folder is set, and the start would stop at "Directory '' not found!",
// after the real fault or, with the A switch, instead of it: the command stops at the real fault, with its
// one message.
StartUpResult StartCommand(Program& ctx, const std::vector<std::string>& switches, bool wait);

}  // namespace tellaris
