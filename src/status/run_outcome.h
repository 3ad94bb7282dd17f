#pragma once

#include <vector>

#include "session/program.h"
#include "status/exit_code.h"

namespace tellaris {

// The rows a Start calls now: checked, with an IP number and a port.
std::vector<int> RowsToCall(const Program& ctx);

// The locations the book asks a run to call (AUTOSTART 1, an IP number) whose port is no port: the
// list leaves them unchecked, so the run never reaches them.
std::vector<int> RowsLeftOutForTheirPort(const Program& ctx);

// The exit code after a run that called these rows.
int RunExitCode(const Program& ctx, const std::vector<int>& called);

}  // namespace tellaris
