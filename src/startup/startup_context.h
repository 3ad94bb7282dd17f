#pragma once

#include "core/location_list.h"
#include "platform/error_rule.h"
#include "platform/platform.h"
#include "startup/location_table.h"
#include "startup/settings.h"

namespace tellaris {

// What start-up reads and fills: the settings, the location book and the list. A run reads the
// configuration only.
struct StartupContext {
    Platform& platform;
    Settings& settings;
    LocationTable& table;
    LocationList& list;

    operator ErrorRule() const { return {platform.messages, settings.SwitchA}; }
};

}  // namespace tellaris
