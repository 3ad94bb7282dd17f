#include "session/idle_wait.h"

#include <algorithm>
#include <limits>

#include "session/own_pause.h"
#include "session/run.h"

namespace tellaris {

double NextOwnWake(const LocationSession& ses, int rxTimeout, double now) {
    // Files being saved have no time: their end wakes the event pump. Files saved are due now, since
    // that wake-up may have been taken by events let run after the session's visit.
    if (ses.saving) return ses.saving->done() ? now : std::numeric_limits<double>::infinity();
    if (ses.step == Step::WaitAcknowledge || ses.step == Step::AskTodayData) {
        const double pauseEnd = PauseEnd(ses, rxTimeout);
        if (pauseEnd > now) return pauseEnd;
    }
    return ses.Deadline;
}

double IdleUntil(const Run& run, int rxTimeout, double now) {
    double until = now + MaxIdleSeconds;
    for (const LocationSession& ses : run.sessions) {
        if (ses.Active && ses.step != Step::Waiting) until = std::min(until, NextOwnWake(ses, rxTimeout, now));
    }
    return until;
}

}  // namespace tellaris
