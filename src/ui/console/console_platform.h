#pragma once

#include "core/app_context.h"
#include "platform/qt/qt_event_pump.h"
#include "platform/qt/qt_socket.h"
#include "platform/qt/stderr_messages.h"
#include "platform/qt/system_clock.h"

namespace tellaris {

// The platform of the program without a window: messages on standard error, real clocks, Qt events and sockets.
// Needs a QCoreApplication; it must outlive the context it is wired to.
struct ConsolePlatform {
    StderrMessages messages;
    SystemClock clock;
    QtEventPump events;
    QtSocketFactory sockets;

    void wire(AppContext& ctx);
};

}  // namespace tellaris
