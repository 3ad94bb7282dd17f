#include "platform/real/throttled_event_pump.h"

namespace tellaris {

void ThrottledEventPump::processEvents() {
    const double now = clock_.runSeconds();
    if (last_ && now - *last_ < interval_) return;
    // Set before the events run, so that a handler that lets events run itself does not poll again.
    last_ = now;
    inner_.processEvents();
}

void ThrottledEventPump::processEventsNow() {
    last_ = clock_.runSeconds();
    inner_.processEvents();
}

void ThrottledEventPump::waitForEventsUntil(double until) {
    last_ = clock_.runSeconds();
    inner_.waitForEventsUntil(until);
}

}  // namespace tellaris
