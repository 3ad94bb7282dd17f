#pragma once

#include "startup/settings.h"

namespace tellaris {

// As the settings are read: an RXTIMEOUT outside 2 to 60 becomes 2, a STEPPAUSE outside 0 to MaxStepPause
// becomes DefaultStepPause.
void TakeTimingsInRange(Settings& settings);

// As start-up leaves the settings: a MAXCONNECTIONS below 1 becomes 5, since below 1 no location would
// ever be admitted.
void TakeConnectionsInRange(Settings& settings);

}  // namespace tellaris
