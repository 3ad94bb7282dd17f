#pragma once

#include <chrono>

#include "platform/event_pump.h"

namespace tellaris {

// Lets events run through the inner pump, but not again within interval of the last time; only
// processEventsNow runs them always. A pass lets events run after every location, also after the many
// that only wait for a slot; each time would poll every socket, costing more than the run's own work,
// while a reply is looked for only at the session's next visit, a pass later.
class ThrottledEventPump : public EventPump {
public:
    ThrottledEventPump(EventPump& inner, std::chrono::microseconds interval) : inner_(inner), interval_(interval) {}

    void processEvents() override;
    void processEventsNow() override;
    void waitForEventsUntil(double until) override;

private:
    EventPump& inner_;
    const std::chrono::microseconds interval_;
    std::chrono::steady_clock::time_point last_{};
};

}  // namespace tellaris
