#include "platform/qt/qt_event_pump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QScopedValueRollback>
#include <algorithm>
#include <cmath>

namespace tellaris {

QtEventPump::QtEventPump(Clock& clock) : clock_(clock) {
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
}

void QtEventPump::processEvents() {
    if (running_) return;
    const QScopedValueRollback<bool> running(running_, true);
    QCoreApplication::processEvents();
}

void QtEventPump::waitForEventsUntil(double until) {
    const double ms = std::ceil((until - clock_.runSeconds()) * 1000.0);
    if (ms < 1) {
        processEvents();
        return;
    }
    if (running_) return;
    const QScopedValueRollback<bool> running(running_, true);
    // One round of Qt's loop: it handles what is pending, or sleeps until the first event, at the latest
    // the timer's. Rounded up, so that a wait for a deadline never ends before it.
    wake_.start(static_cast<int>(std::min(ms, 3.6e6)));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    wake_.stop();
}

}  // namespace tellaris
