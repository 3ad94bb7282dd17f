/*
 * Puts the console's own message sink into a context's platform.
 */
#include "ui/console/console_platform.h"

namespace tellaris {

void ConsolePlatform::wire(AppContext& ctx) {
    real.attach(ctx);
    ctx.platform.messages = &messages;
}

}  // namespace tellaris
