#include "console/late_call.h"

#include "core/fill.h"
#include "console/status_titles.h"
#include "status/night_status.h"
#include "status/run_outcome.h"
#include "status/status_texts.h"

namespace tellaris {

int KeepOnlyLateLocations(Program& ctx, std::ostream& out) {
    const std::vector<int> marked = RowsToCall(ctx);
    const NightStatus status = NightStatusOf(ctx);
    const Language language = LanguageOf(ctx.settings.LANGUAGE);
    std::string called;
    int late = 0;
    for (int k : marked) {
        const LocationStatus& l = status.locations.at(static_cast<std::size_t>(k - 1));
        if (!l.late) {
            ctx.list.setChecked(k, false);
            continue;
        }
        called += (late++ ? ", " : "") + LocationTitle(l, language);
    }
    const StatusTexts& t = StatusTextsFor(language);
    const std::string toCall = Counted(marked.size(), t.locations);
    const std::string rule = ctx.settings.SwitchTDO ? t.nothingToday : t.nothingSinceYesterday;
    out << (late == 0 ? Fill(t.lateCallNone, {toCall, rule})
                      : Fill(t.lateCall[late == 1 ? 0 : 1], {toCall, rule, std::to_string(late), called}))
        << std::endl;
    return late;
}

}  // namespace tellaris
