#pragma once

#include <string>

#include "core/left_out_cause.h"

namespace tellaris {

// Whether a PORTNUMBER can be called: a whole number from 1 to 65535. An empty port is no fault: such a
// location is simply never called.
bool PortNumberUsable(const std::string& port);

// Why a location with such a port is left out.
LeftOutCause UnusablePortNumberReason(const std::string& port);

}  // namespace tellaris
