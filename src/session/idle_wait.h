#pragma once

#include "session/location_session.h"

namespace tellaris {

struct Run;

// A pass that moved no session sleeps at most this long, so that the total time shown and an interrupt
// of tellaris-cli are never held up for a whole time-out.
constexpr double MaxIdleSeconds = 0.1;

// The run-clock time at which a session that waits for its logger can next move without a byte
// arriving: the end of its own pause (steps 8 and 19), else its deadline; never, while its files are
// being saved (the save queue wakes the pump when they are); now, once they are saved.
double NextOwnWake(const LocationSession& ses, int rxTimeout, double now);

// Until when a run whose last pass moved no session may sleep: the soonest own wake of the sessions that
// hold a slot, and no later than MaxIdleSeconds from now.
double IdleUntil(const Run& run, int rxTimeout, double now);

}  // namespace tellaris
