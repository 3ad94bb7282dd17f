#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>

#include "platform/event_pump.h"

namespace tellaris {

// Lets events run as the inner pump does; once a stop signal came (CatchStopSignals), each time ends with
// stopHere, so that whatever waits on events (a run, a mail) stops at that point: every wait for events
// is a safe point. The signal also wakes a sleeping wait, and calls signalArrived once from the event loop,
// for a front end that then has to close when it is idle.
class StopSignalPump : public EventPump {
public:
    explicit StopSignalPump(EventPump& inner);
    ~StopSignalPump() override;

    void processEvents() override;
    void processEventsNow() override;
    void waitForEventsUntil(double until) override;

    std::function<void()> stopHere;
    std::function<void()> signalArrived;

private:
    void stopOnSignal();

    EventPump& inner_;
    std::unique_ptr<QSocketNotifier> wake_;
};

}  // namespace tellaris
