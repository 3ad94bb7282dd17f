#include "session/idle_wait.h"

#include <algorithm>

#include "core/app_context.h"
#include "session/own_pause.h"

namespace tellaris {

double NextOwnWake(const LocationSession& ses, int rxTimeout, double now) {
    if (ses.step == Step::WaitAcknowledge || ses.step == Step::AskTodayData) {
        const double pauseEnd = PauseEnd(ses, rxTimeout);
        if (pauseEnd > now) return pauseEnd;
    }
    return ses.Deadline;
}

double IdleUntil(const LocationTable& table, int rxTimeout, double now) {
    double until = now + MaxIdleSeconds;
    for (int j = 1; j <= table.LocationCount; ++j) {
        const LocationSession& ses = table.session(j);
        if (ses.Active && ses.step != Step::Waiting) until = std::min(until, NextOwnWake(ses, rxTimeout, now));
    }
    return until;
}

}  // namespace tellaris
