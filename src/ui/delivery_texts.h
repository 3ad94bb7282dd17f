#pragma once

#include <string>

#include "datafiles/delivery_history.h"
#include "datafiles/last_calls.h"

namespace tellaris {

// A location's deliveries in the window's language ("NL", "D" or "FR"), its parts joined by separator;
// English otherwise, as --status words them. With the record of its last calls the missing days say
// whether the logger still holds them, and the record follows.
std::string DeliveryText(const DeliveryHistory& history, const std::string& folder, const std::string& language,
                         const std::string& separator, const LastCallsRead* calls = nullptr);

// The newest day on file and its age, "17-12-2026, 1 night old" ("today"); empty when none is.
std::string NewestDayText(const DeliveryHistory& history, const std::string& language);

// A day of the strip that has no file, and whether the logger still holds it.
std::string MissingDayText(const std::string& day, MissingDayFate fate, const std::string& language);

}  // namespace tellaris
