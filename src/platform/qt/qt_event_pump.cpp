#include "platform/qt/qt_event_pump.h"

#include <QCoreApplication>
#include <QScopedValueRollback>

namespace tellaris {

void QtEventPump::processEvents() {
    if (running_) return;
    const QScopedValueRollback<bool> running(running_, true);
    QCoreApplication::processEvents();
}

}  // namespace tellaris
