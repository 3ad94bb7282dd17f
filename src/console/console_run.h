#pragma once

#include <ostream>

#include "session/program.h"
#include "console/cli_arguments.h"
#include "status/run_outcome.h"

namespace tellaris {

// The whole unattended job on a wired context, as the program runs with the A switch: start-up, the
// locations pre-checked from AUTOSTART, one run with its progress on out, the final table and total time.
// Returns the program's exit code (ExitCode).
int RunConsole(Program& ctx, const CliArguments& arguments, std::ostream& out);

}  // namespace tellaris
