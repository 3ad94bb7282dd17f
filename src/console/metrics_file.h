#pragma once

#include <optional>
#include <string>

#include "platform/file_system.h"
#include "console/night_status.h"
#include "console/run_figures.h"

namespace tellaris {

// A finished run and every location's deliveries in the Prometheus text format, for node_exporter's
// textfile collector: the run's start, duration, counts and exit status, and per location its newest
// day's age, missing days, lateness and the run's outcome.
std::string MetricsText(const NightStatus& status, const RunFigures& run);

// Replaces the file at path with text in one step (written in full under no name of the collector's,
// flushed, then renamed), so that the collector never reads half a file. Returns the error.
std::optional<std::string> WriteMetricsFile(FileSystem& files, const std::string& path, const std::string& text);

}  // namespace tellaris
