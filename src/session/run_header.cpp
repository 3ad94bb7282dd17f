/*
 * Writes the opening lines of a run's session log: date, time and version, the switches that are
 * on, and the counts of locations and connections. Connect1 calls it before the first pass, so the
 * locations to call are the rows checked at that moment.
 */
#include "session/run_context.h"
#include "core/text.h"
#include "core/version.h"
#include "report/session_log.h"
#include "session/run_loop.h"

namespace tellaris {

void WriteRunHeader(const RunContext& ctx) {
    int checkedRows = 0;
    // The shorter of table and list ends the count: with 10 locations and 8 rows, only rows 1 to 8
    // are asked.
    for (int j = 1; j <= ctx.table.LocationCount && j <= ctx.list.rowCount(); ++j) {
        if (ctx.list.checked(j)) ++checkedRows;
    }
    // One clock reading serves both texts, so date and time cannot fall on different sides of
    // midnight.
    const LocalDateTime now = ctx.platform.clock->now();
    WriteLog(ctx, "", LogKind::Begin);
    WriteLog(ctx, "Logfile Tellaris Date: " + DateText(now) + " Time: " + TimeText(now) + "   V:" + VersionText(),
             LogKind::Dashed);
    WriteLog(ctx, MakerBanner, LogKind::Dashed);
    WriteLog(ctx, "", LogKind::Plain);
    if (ctx.settings.SwitchA) WriteLog(ctx, "AutoStart = ON", LogKind::Dashed);
    if (ctx.settings.SwitchTDO) WriteLog(ctx, "Only Counts from of Today (TDO)", LogKind::Dashed);
    WriteLog(ctx, "Total locations on list : " + std::to_string(ctx.table.LocationCount), LogKind::Dashed);
    WriteLog(ctx, "Number of locations to call : " + std::to_string(checkedRows), LogKind::Dashed);
    WriteLog(ctx, "Number of Max connections : " + std::to_string(ctx.settings.MAXCONNECTIONS), LogKind::Dashed);
    WriteLog(ctx, "", LogKind::Plain);
    WriteLog(ctx, "Start application", LogKind::Stamped);
}

}  // namespace tellaris
