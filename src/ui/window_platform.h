#pragma once

#include "session/program.h"
#include "platform/real/real_platform.h"
#include "ui/message_box_messages.h"

namespace tellaris {

// The platform of the window program: the real platform both front ends share, with message boxes.
// Needs a QApplication; it must outlive the context it is wired to.
struct WindowPlatform {
    RealPlatform real;
    MessageBoxMessages messages;

    void wire(Program& ctx);
};

}  // namespace tellaris
