#pragma once

#include "core/local_date_time.h"

namespace tellaris {

// Every time that decides behaviour comes from here, so that tests can inject it.
class Clock {
public:
    virtual ~Clock() = default;
    // The run clock: seconds with fractions on a clock that never jumps back.
    virtual double runSeconds() = 0;
    // The local date and time of day.
    virtual LocalDateTime now() = 0;
    // Blocks for ms milliseconds without letting events run.
    virtual void sleepMs(int ms) = 0;
};

}  // namespace tellaris
