#pragma once

namespace tellaris {

// "Let window events run": socket data arrival, button clicks and mail events are handled in here.
class EventPump {
public:
    virtual ~EventPump() = default;
    virtual void processEvents() = 0;
    // Lets events run now, also where a pump would hold them back: the run loop does this after every
    // pass, so that each reply that has arrived is in its buffer before the next pass looks for it.
    virtual void processEventsNow() { processEvents(); }
    // Lets events run as processEventsNow does, but while none is pending it sleeps until the first one
    // comes or the run clock (Clock::runSeconds) reaches until, whichever is sooner. The run loop waits
    // here when every session waits for its logger, so that it never spins and the window stays live.
    virtual void waitForEventsUntil(double until) = 0;
};

}  // namespace tellaris
