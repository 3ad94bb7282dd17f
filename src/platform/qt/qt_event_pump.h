#pragma once

#include <QTimer>

#include "platform/clock.h"
#include "platform/event_pump.h"

namespace tellaris {

// Qt's events of the calling thread; the clock is the run clock that time points of waits are on.
class QtEventPump : public EventPump {
public:
    explicit QtEventPump(Clock& clock);

    void processEvents() override;
    void waitForEventsUntil(double until) override;

private:
    Clock& clock_;
    QTimer wake_;  // ends a wait in which no other event comes
};

}  // namespace tellaris
