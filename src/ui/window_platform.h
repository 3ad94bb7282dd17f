#pragma once

#include "core/app_context.h"
#include "platform/qt/qt_event_pump.h"
#include "platform/qt/qt_socket.h"
#include "platform/qt/system_clock.h"
#include "ui/message_box_messages.h"

namespace tellaris {

// The platform of the window program: message boxes, real clocks, Qt events and sockets.
// Needs a QApplication; it must outlive the context it is wired to.
struct WindowPlatform {
    MessageBoxMessages messages;
    SystemClock clock;
    QtEventPump events;
    QtSocketFactory sockets;

    void wire(AppContext& ctx);
};

}  // namespace tellaris
