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
};

}  // namespace tellaris
