#include "platform/real/real_platform.h"

#include "report/mail_error.h"

namespace tellaris {

void RealPlatform::attach(AppContext& ctx) {
    ctx.platform.clock = &clock;
    ctx.platform.events = &events;
    ctx.platform.sockets = &sockets;
    ctx.platform.mail = &mailer;
    ctx.platform.archiver = &archiver;
    ctx.platform.program = CurrentProgramInfo();
    mailer.onMailError([&ctx](int number, const std::string& text) { OnMailError(ctx, number, text); });
}

}  // namespace tellaris
