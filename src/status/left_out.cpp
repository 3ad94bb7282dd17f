/*
 * Decides which locations a run leaves out and words that for standard error; the row list and the
 * per-location message both rest on LeftOutReason, so they agree.
 */
#include "status/left_out.h"

#include "core/text.h"
#include "startup/startup.h"
#include "status/auto_start.h"

namespace tellaris {

LeftOutCause LeftOutReason(const Program& ctx, int k) {
    const Location& loc = ctx.table.location(k);
    const LeftOutCause& why = ctx.table.notCalledFor.at(static_cast<std::size_t>(k));
    // An AUTOSTART that holds text but no number counts as asked for. One that is empty, or a
    // number AutoStarts turns down, does not, and any cause the table holds is then kept back.
    const bool asked = AutoStarts(loc) || (!loc.AUTOSTART.empty() && !ParseNumber(loc.AUTOSTART));
    return asked ? why : LeftOutCause{};
}

std::vector<int> RowsLeftOut(const Program& ctx) {
    std::vector<int> rows;
    for (int k = 1; k <= ctx.table.LocationCount; ++k) {
        if (!LeftOutReason(ctx, k).empty()) rows.push_back(k);
    }
    return rows;
}

std::string PastTheBookText(const Program& ctx) {
    if (ctx.table.LeftOut <= 0) return "";
    return Plural(static_cast<std::size_t>(ctx.table.LeftOut), "location") + " after the first " +
           std::to_string(MaxLocations) + " left out";
}

std::string PastTheBookMessage(const Program& ctx) {
    const std::string past = PastTheBookText(ctx);
    return past.empty() ? "" : "Orvelle.ini: " + past + "; a run never calls them";
}

std::string LeftOutMessage(const Program& ctx, int k) {
    return LocationFaultMessage(k, ctx.table.location(k), LeftOutText(LeftOutReason(ctx, k)));
}

}  // namespace tellaris
