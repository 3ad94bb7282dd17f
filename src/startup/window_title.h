#pragma once

#include <string>

#include "startup/startup_context.h"

namespace tellaris {

// The main window's title from LANGUAGE (German is "D" here), the TDO switch and the number of locations.
std::string WindowTitle(const StartupContext& ctx);

}  // namespace tellaris
