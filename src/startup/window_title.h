#pragma once

#include <string>

#include "core/app_context.h"

namespace tellaris {

// The main window's title from LANGUAGE (German is "D" here), the TDO switch and the number of locations.
std::string WindowTitle(const AppContext& ctx);

}  // namespace tellaris
