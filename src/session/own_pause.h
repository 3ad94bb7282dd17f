#pragma once

#include "session/location_session.h"

namespace tellaris {

// Steps 8 and 19 give the logger a pause before they act (the half second after SetClock, the tenth of
// a second before today's counts are asked again): their deadline is the pause's end plus RXTIMEOUT.
inline double PauseEnd(const LocationSession& ses, int rxTimeout) { return ses.Deadline - rxTimeout; }

}  // namespace tellaris
