#pragma once

#include <string>
#include <vector>

#include "startup/location.h"
#include "startup/settings.h"

namespace tellaris {

// What storing one key's value did.
struct StoreOutcome {
    enum class Kind {
        Stored,
        UnknownKey,  // not a key of the file: ignored
        Fault,       // the value does not convert, which ends the reading
        Replaced,    // the value does not convert; the reader quietly uses another
    };
    Kind kind = Kind::Stored;
    std::string text;  // for Fault and Replaced: "KEY value 'v' ..."
};

// Stores a setting of Tellaris.ini by its rule; the key is in upper case.
StoreOutcome StoreSetting(Settings& settings, const std::string& key, const std::string& value);
const std::vector<std::string>& SettingKeys();

// Stores a key line's value of Orvelle.ini by its rule; the key is in upper case.
StoreOutcome StoreLocationValue(Location& location, const std::string& key, const std::string& value);
const std::vector<std::string>& LocationKeys();

}  // namespace tellaris
