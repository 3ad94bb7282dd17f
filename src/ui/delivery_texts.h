#pragma once

#include <string>

#include "datafiles/delivery_history.h"

namespace tellaris {

// A location's deliveries in the window's language ("NL", "D" or "FR"), its parts joined by separator;
// English otherwise, as --status words them.
std::string DeliveryText(const DeliveryHistory& history, const std::string& folder, const std::string& language,
                         const std::string& separator);

}  // namespace tellaris
