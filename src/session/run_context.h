#pragma once

#include "core/location_list.h"
#include "platform/error_rule.h"
#include "platform/platform.h"
#include "report/report_state.h"
#include "session/run.h"
#include "startup/location_table.h"
#include "startup/settings.h"

namespace tellaris {

// What the run loop and the session steps work on: the platform, the configuration to read, the list
// they write, the reports, and the run with its sessions.
struct RunContext {
    Platform& platform;
    const Settings& settings;
    const LocationTable& table;
    LocationList& list;
    ReportState& report;
    Run& run;

    operator ReportContext() const { return {platform, settings, table, report}; }
    operator ErrorRule() const { return {platform.messages, settings.SwitchA}; }
};

}  // namespace tellaris
