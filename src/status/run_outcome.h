#pragma once

#include <vector>

#include "session/program.h"
#include "status/exit_code.h"
#include "status/night_status.h"

namespace tellaris {

// The rows a Start calls now: checked, with an IP number and a port.
std::vector<int> RowsToCall(const Program& ctx);

// The exit code after a run that called these rows, status read after it: 1 when a called location did
// not end "OK" or ended "OK" still behind, none could be called, a mail failed, the run could not write
// its log or a record of the last calls, or it left out a location (LeftOutReason, or past the first
// 1000 of the book).
int RunExitCode(const Program& ctx, const std::vector<int>& called, const NightStatus& status);

}  // namespace tellaris
