#pragma once

#include "platform/clock.h"

namespace tellaris {

// The real clocks: steady_clock for the run clock, the local time zone for dates and times of day.
class SystemClock : public Clock {
public:
    double runSeconds() override;
    LocalDateTime now() override;
    void sleepMs(int ms) override;
};

}  // namespace tellaris
