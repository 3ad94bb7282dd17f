#pragma once

#include <chrono>

#include "platform/event_pump.h"

namespace tellaris {

// Lets events run through the inner pump, but not again within interval of the last time. A pass lets
// events run after every location, also after the many that only wait for a slot; each time would poll
// every socket, costing more than the run's own work, while nothing can have arrived within microseconds.
class ThrottledEventPump : public EventPump {
public:
    ThrottledEventPump(EventPump& inner, std::chrono::microseconds interval) : inner_(inner), interval_(interval) {}

    void processEvents() override;

private:
    EventPump& inner_;
    const std::chrono::microseconds interval_;
    std::chrono::steady_clock::time_point last_{};
};

}  // namespace tellaris
