#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "session/program.h"
#include "console/cli_arguments.h"

namespace tellaris {

// How far a logger's clock is off the PC's, such as "42 days 9 hours behind the PC" or "7 minutes ahead
// of the PC"; aheadMinutes is the logger's clock minus the PC's, nothing when the logger's is no time.
std::string ClockOffsetText(std::optional<long long> aheadMinutes);

// Checks Tellaris.ini and Orvelle.ini of the program folder and prints every problem on out, one a line.
// With --reach it then calls every location a run would call (AUTOSTART 1, an IP number and a port) on
// the context's sockets, reads each logger's code and clock and prints how each answers.
// Returns 0 when nothing is wrong, 1 otherwise.
int RunCheck(Program& ctx, const CliArguments& arguments, std::ostream& out);

}  // namespace tellaris
