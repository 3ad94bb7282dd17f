#pragma once

#include <string>

#include "status/night_status.h"
#include "status/run_figures.h"

namespace tellaris {

// The status as one JSON document (UTF-8, one line, ending in a line end): the day, every location with
// its delivery history and, after a run (run not null), the run's figures and each location's outcome.
// The fields are those the man page of tellaris-cli lists.
std::string StatusJson(const NightStatus& status, const RunFigures* run);

}  // namespace tellaris
