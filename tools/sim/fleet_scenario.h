#pragma once

#include <string>
#include <vector>

#include "logger_config.h"
#include "sim_options.h"

namespace tellaris::sim {

// The fleet's loggers from the command line alone.
std::vector<LoggerConfig> FleetFromOptions(const SimOptions& options);

// The fleet from a scenario (JSON text; fileName only names it in messages) over the command line.
// Throws OptionError naming the file, the logger and the key.
std::vector<LoggerConfig> FleetFromScenario(const std::string& jsonText, const std::string& fileName,
                                            const SimOptions& options);

}  // namespace tellaris::sim
