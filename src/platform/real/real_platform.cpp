#include "platform/real/real_platform.h"

namespace tellaris {

void RealPlatform::attach(Platform& platform) {
    platform.clock = &clock;
    platform.events = &events;
    platform.sockets = &sockets;
    platform.files = &files;
    platform.mail = &mailer;
    platform.archiver = &archiver;
    platform.program = CurrentProgramInfo();
}

}  // namespace tellaris
