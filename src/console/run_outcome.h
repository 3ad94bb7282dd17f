#pragma once

#include <vector>

#include "session/program.h"

namespace tellaris {

namespace ExitCode {
constexpr int Done = 0;            // every called location ended "OK"
constexpr int NotAllOk = 1;        // a called location did not end "OK", none could be called, a mail failed, or the
                                   // book held more locations than a run takes
constexpr int StartUpStopped = 2;  // settings marker, a data folder, or the location book
}  // namespace ExitCode

// The rows a Start calls now: checked, with an IP number and a port.
std::vector<int> RowsToCall(const Program& ctx);

// The locations the book asks a run to call (AUTOSTART 1, an IP number) whose port is no port: the
// list leaves them unchecked, so the run never reaches them.
std::vector<int> RowsLeftOutForTheirPort(const Program& ctx);

// The exit code after a run that called these rows.
int RunExitCode(const Program& ctx, const std::vector<int>& called);

}  // namespace tellaris
