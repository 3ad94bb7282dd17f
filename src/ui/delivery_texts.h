#pragma once

#include <string>

#include "datafiles/delivery_history.h"

namespace tellaris {

// A location's deliveries in the window's language ("NL", "D" or "FR"), its parts joined by separator;
// English otherwise, as --status words them. With the record of its last calls the missing days say
// whether the logger still holds them, and the record follows.
std::string DeliveryText(const DeliveryHistory& history, const std::string& folder, const std::string& language,
                         const std::string& separator, const LastCallsRead* calls = nullptr);

}  // namespace tellaris
