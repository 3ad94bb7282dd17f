#pragma once

#include <ostream>

#include "session/program.h"
#include "console/cli_arguments.h"

namespace tellaris {

// Starts up as a run does and prints, for every location of the book, the newest day on file in its
// backup folder, how many nights old it is and the days missing among the HistoryDays before today,
// then a summary line. Today is the context's clock. Returns 1 when a location with AUTOSTART 1 has
// nothing from yesterday or later, 2 when start-up stopped, 0 otherwise.
int RunStatus(Program& ctx, const CliArguments& arguments, std::ostream& out);

}  // namespace tellaris
