#include "ui/window_platform.h"

namespace tellaris {

void WindowPlatform::wire(AppContext& ctx) {
    real.attach(ctx);
    ctx.platform.messages = &messages;
}

}  // namespace tellaris
