#pragma once

#include "startup/location.h"

namespace tellaris {

// AUTOSTART 1: a run with the A switch (and so every run of tellaris-cli) calls the location.
bool AutoStarts(const Location& loc);

}  // namespace tellaris
