#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "sim_calendar.h"

namespace tellaris::sim {

// A bad command line or scenario; the text names the option or key and the value.
class OptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SimOptions {
    std::optional<int> loggers;  // unset: one, or as many as the scenario lists
    int basePort = 40001;
    std::optional<double> seconds;
    std::uint64_t seed = 1;
    int days = 3;
    int intervalMinutes = 15;
    int memSize = 32768;
    int delayMs = 0;
    bool wrap = false;
    bool fullToday = false;
    SimDate date;
    int minuteOfDay = 0;
    std::string scenarioFile;
    std::string writeConfigDir;
    bool configOnly = false;
    bool trace = false;
    bool help = false;
};

// The options after the program name. Date and time default to the host's local date and time.
SimOptions ParseSimOptions(const std::vector<std::string>& args);
std::string SimUsage();

// Checks shared with the scenario reader; each throws OptionError naming `what`.
int CheckedInterval(long long value, const std::string& what);
int CheckedMemSize(long long value, const std::string& what);

}  // namespace tellaris::sim
