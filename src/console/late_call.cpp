#include "console/late_call.h"

#include "core/text.h"
#include "console/status_titles.h"
#include "status/night_status.h"
#include "status/run_outcome.h"

namespace tellaris {

int KeepOnlyLateLocations(Program& ctx, std::ostream& out) {
    const std::vector<int> marked = RowsToCall(ctx);
    const NightStatus status = NightStatusOf(ctx);
    std::string called;
    int late = 0;
    for (int k : marked) {
        const LocationStatus& l = status.locations.at(static_cast<std::size_t>(k - 1));
        if (!l.late) {
            ctx.list.setChecked(k, false);
            continue;
        }
        called += (late++ ? ", " : "") + LocationTitle(l);
    }
    const std::string rule = ctx.settings.SwitchTDO ? "nothing from today" : "nothing from yesterday or later";
    if (late == 0) {
        out << "Late call: none of " << Plural(marked.size(), "location") << " to call is late, with " << rule
            << std::endl;
    } else {
        out << "Late call: " << late << " of " << Plural(marked.size(), "location") << " to call "
            << (late == 1 ? "is" : "are") << " late, with " << rule << ": " << called << std::endl;
    }
    return late;
}

}  // namespace tellaris
