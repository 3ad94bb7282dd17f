#include "ui/window_platform.h"

namespace tellaris {

void WindowPlatform::wire(AppContext& ctx) {
    ctx.platform.messages = &messages;
    ctx.platform.clock = &clock;
    ctx.platform.events = &events;
    ctx.platform.sockets = &sockets;
    ctx.platform.program = CurrentProgramInfo();
}

}  // namespace tellaris
