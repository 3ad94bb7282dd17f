#pragma once

#include <string>

namespace tellaris {

// Whether a PORTNUMBER can be called: a whole number from 1 to 65535. An empty port is no fault: such a
// location is simply never called.
bool PortNumberUsable(const std::string& port);

// The message shown when a location with such a port is left out.
std::string UnusablePortNumberMessage(const std::string& port);

}  // namespace tellaris
