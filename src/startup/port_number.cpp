/*
 * Tells whether a port text can be called and builds the cause for leaving out a location whose
 * port cannot.
 */
#include "startup/port_number.h"

#include "core/text.h"

namespace tellaris {

bool PortNumberUsable(const std::string& port) {
    if (port.empty()) return true;
    const auto number = ParseWholeNumber(port);
    return number && *number >= 1 && *number <= 65535;
}

LeftOutCause UnusablePortNumberReason(const std::string& port) {
    return LeftOutCause{LeftOutKind::UnusablePort, port, 0, {}};
}

}  // namespace tellaris
