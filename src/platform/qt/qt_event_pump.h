#pragma once

#include <QTimer>

#include "platform/clock.h"
#include "platform/event_pump.h"

namespace tellaris {

// Qt's events. A call from inside an event that this pump runs does nothing: what is pending runs as
// that call goes on, or at the next. So a handler that lets events run (data arrival does) never nests
// in another's, however fast the peers send. The clock is the run clock that time points of waits are on.
class QtEventPump : public EventPump {
public:
    explicit QtEventPump(Clock& clock);

    void processEvents() override;
    void waitForEventsUntil(double until) override;

private:
    Clock& clock_;
    QTimer wake_;  // ends a wait in which no other event comes
    bool running_ = false;
};

}  // namespace tellaris
