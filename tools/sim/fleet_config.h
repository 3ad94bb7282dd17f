#pragma once

#include <string>
#include <vector>

#include "logger_config.h"

namespace tellaris::sim {

// The settings file and location book for this fleet: one location per logger at 127.0.0.1 and its
// port (LoggerConfig::port, already chosen). Pure, so the texts can be tested.
std::string FleetSettingsText(const std::string& folder, const std::vector<LoggerConfig>& fleet);
std::string FleetBookText(const std::vector<LoggerConfig>& fleet);

// Writes Tellaris.ini and Orvelle.ini into folder and makes folder/data and folder/backup.
// Throws std::runtime_error naming the path that failed.
void WriteFleetConfig(const std::string& folder, const std::vector<LoggerConfig>& fleet);

}  // namespace tellaris::sim
