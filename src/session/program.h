#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/column_totals.h"
#include "core/location_list.h"
#include "platform/error_rule.h"
#include "platform/platform.h"
#include "report/report_state.h"
#include "session/run.h"
#include "session/run_context.h"
#include "startup/location_table.h"
#include "startup/settings.h"
#include "startup/startup_context.h"

namespace tellaris {

// What a front end keeps from start to end, each part on its own: the platform services, the
// configuration (settings and location book, read at start-up and only read after), the location list,
// the reports' state and the run. A routine is handed the view of the parts it uses.
struct Program {
    Platform platform;
    Settings settings;
    LocationTable table;
    LocationList list;
    ReportState report;
    Run run;

    operator StartupContext() { return {platform, settings, table, list}; }
    operator ReportContext() { return {platform, settings, table, report}; }
    operator RunContext() { return {platform, settings, table, list, report, run}; }
    operator ErrorRule() const { return {platform.messages, settings.SwitchA}; }
};

}  // namespace tellaris
