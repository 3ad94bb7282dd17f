#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "core/app_context.h"

namespace tellaris {

namespace ExitCode {
constexpr int Done = 0;
constexpr int StartUpStopped = 2;  // settings marker, a data folder, or the location book
}  // namespace ExitCode

// One line per location: its check box and the text of column 1, such as "[x] Dam Ams [AMS1]".
void PrintLocationList(const LocationList& list, std::ostream& out);

// Start-up and loading of the locations on a wired context; returns the program's exit code.
int RunConsole(AppContext& ctx, const std::vector<std::string>& arguments, std::ostream& out);

}  // namespace tellaris
