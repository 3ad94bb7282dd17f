#include "platform/real/real_platform.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace tellaris {

void RealPlatform::WakeEventLoop() {
    // A queued call is an event: it ends the wait of the run thread's event loop, and is handled there.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [] {}, Qt::QueuedConnection);
}

void RealPlatform::attach(Platform& platform) {
    platform.clock = &clock;
    platform.events = &events;
    platform.sockets = &sockets;
    platform.files = &files;
    platform.saves = &saves;
    platform.mail = &mail;
    platform.mails = &mails;
    platform.archiver = &archiver;
    platform.folderLock = &folderLock;
    platform.program = CurrentProgramInfo();
}

}  // namespace tellaris
