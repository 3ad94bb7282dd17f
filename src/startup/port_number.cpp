/*
 * Decides whether a port can be called and words the refusal. An empty port passes before any
 * parsing; 0 and 65536 fail.
 */
#include "startup/port_number.h"

#include "core/text.h"

namespace tellaris {

bool PortNumberUsable(const std::string& port) {
    if (port.empty()) return true;
    const auto number = ParseWholeNumber(port);
    return number && *number >= 1 && *number <= 65535;
}

std::string UnusablePortNumberMessage(const std::string& port) {
    return "PORTNUMBER value '" + port + "' is not a port from 1 to 65535: the location is not called";
}

}  // namespace tellaris
