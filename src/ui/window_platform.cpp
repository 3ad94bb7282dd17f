#include "ui/window_platform.h"

namespace tellaris {

void WindowPlatform::wire(Program& ctx) {
    real.attach(ctx.platform);
    ctx.platform.messages = &messages;
    // A mail being sent or waited for when a stop signal came ends as not sent.
    real.events.stopHere = [&ctx] { ctx.platform.mails->stop(); };
}

}  // namespace tellaris
