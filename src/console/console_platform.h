#pragma once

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

// The start-up of a command: its wait ends at a stop signal.
StartUpHooks StopSignalHooks();

}  // namespace tellaris
