#include "startup/settings_ranges.h"

namespace tellaris {

void TakeTimingsInRange(Settings& s) {
    if (s.RXTIMEOUT < 2 || s.RXTIMEOUT > 60) s.RXTIMEOUT = 2;
    if (s.STEPPAUSE < 0 || s.STEPPAUSE > MaxStepPause) s.STEPPAUSE = DefaultStepPause;
}

void TakeConnectionsInRange(Settings& s) {
    if (s.MAXCONNECTIONS < 1) s.MAXCONNECTIONS = 5;
}

}  // namespace tellaris
