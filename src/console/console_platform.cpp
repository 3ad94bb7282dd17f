/*
 * Attaches the real platform first, then sets the messages, so that standard error stands whatever
 * attach chose.
 */
#include "console/console_platform.h"

namespace tellaris {

void ConsolePlatform::wire(Program& ctx) {
    real.attach(ctx.platform);
    ctx.platform.messages = &messages;
}

}  // namespace tellaris
