#pragma once

#include <string>

#include "status/night_status.h"
#include "status/run_figures.h"

namespace tellaris {

// A finished run and every location's deliveries in the Prometheus text format, for node_exporter's
// textfile collector: the run's start, duration, counts and exit status, and per location its newest
// day's age, missing days, lateness and the run's outcome.
std::string MetricsText(const NightStatus& status, const RunFigures& run);

}  // namespace tellaris
