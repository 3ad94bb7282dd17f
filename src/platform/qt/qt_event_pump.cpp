#include "platform/qt/qt_event_pump.h"

#include <QCoreApplication>

namespace tellaris {

void QtEventPump::processEvents() { QCoreApplication::processEvents(); }

}  // namespace tellaris
