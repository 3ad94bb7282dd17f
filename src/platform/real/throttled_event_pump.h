#pragma once

#include <chrono>
#include <optional>

#include "platform/clock.h"
#include "platform/event_pump.h"

namespace tellaris {

// Lets events run through the inner pump, but not again within interval of the last time; only
// processEventsNow runs them always. A pass lets events run after every location, also after the many
// that only wait for a slot; each time would poll every socket, costing more than the run's own work.
// With a step pause a visit whose socket the system holds bytes for lets them in first
// (processEventsNow), so that no reply waits for the next pass.
class ThrottledEventPump : public EventPump {
public:
    ThrottledEventPump(Clock& clock, EventPump& inner, std::chrono::microseconds interval)
        : clock_(clock), inner_(inner), interval_(std::chrono::duration<double>(interval).count()) {}

    void processEvents() override;
    void processEventsNow() override;
    void waitForEventsUntil(double until) override;

private:
    Clock& clock_;
    EventPump& inner_;
    const double interval_;  // seconds
    // The run clock when events last ran; none before the first time, which always runs: the run clock
    // may stand near 0 on a machine booted a moment ago.
    std::optional<double> last_;
};

}  // namespace tellaris
