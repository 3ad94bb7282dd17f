#include "platform/real/real_platform.h"

#include <QCoreApplication>
#include <QEvent>

namespace tellaris {

void RealPlatform::WakeEventLoop() {
    // A posted event ends the wait of the run thread's event loop, and the application passes it over. Qt
    // takes it under its own lock and deletes it there; a queued lambda would be freed by our own code.
    if (QCoreApplication* app = QCoreApplication::instance())
        QCoreApplication::postEvent(app, new QEvent(QEvent::User));
}

void RealPlatform::attach(Platform& platform) {
    platform.clock = &clock;
    platform.events = &events;
    platform.sockets = &sockets;
    platform.files = &files;
    platform.saves = &saves;
    platform.mails = &mails;
    platform.archiver = &archiver;
    platform.archive = &archive;
    platform.folderLock = &folderLock;
    platform.program = CurrentProgramInfo();
}

}  // namespace tellaris
