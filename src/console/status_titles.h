#pragma once

#include <string>

#include "core/language.h"
#include "status/night_status.h"

namespace tellaris {

// "location 2 (Shop [008])", as the status names a location.
std::string LocationTitle(const LocationStatus& l, Language language = Language::English);

// The title and what the status says of the location besides its history: ", late", ", OK, still late 4
// nights" or ", never called: " and the reason; nothing for a fresh one, nor for one whose backup folder
// cannot be read, as its history says so.
std::string LocationHeading(const LocationStatus& l, Language language = Language::English);

// "Delivery history on 18-12-2026 (the last 14 days end yesterday)": the first line of the status.
std::string StatusHeading(const NightStatus& status, Language language = Language::English);

}  // namespace tellaris
