/*
 * Attaches the real platform first, so that the message boxes set afterwards are the ones that
 * stay.
 */
#include "ui/window_platform.h"

namespace tellaris {

void WindowPlatform::wire(Program& ctx) {
    real.attach(ctx.platform);
    ctx.platform.messages = &messages;
}

}  // namespace tellaris
