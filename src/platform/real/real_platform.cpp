#include "platform/real/real_platform.h"

namespace tellaris {

void RealPlatform::attach(AppContext& ctx) {
    ctx.platform.clock = &clock;
    ctx.platform.events = &events;
    ctx.platform.sockets = &sockets;
    ctx.platform.files = &files;
    ctx.platform.mail = &mailer;
    ctx.platform.archiver = &archiver;
    ctx.platform.program = CurrentProgramInfo();
}

}  // namespace tellaris
