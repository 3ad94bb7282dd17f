/*
 * Narrows a run to the locations whose backup folder shows them late. It takes the rows RowsToCall
 * gives, judges each by its day files against one reading of the clock, and unchecks the rest in
 * the list. The check marks carry the result on to a later RowsToCall; the return value is only
 * the count.
 */
#include "console/late_call.h"

#include "core/text.h"
#include "datafiles/day_file_list.h"
#include "datafiles/delivery_history.h"
#include "console/run_outcome.h"

namespace tellaris {

int KeepOnlyLateLocations(Program& ctx, std::ostream& out) {
    const LocalDateTime today = ctx.platform.clock->now();
    const std::vector<int> marked = RowsToCall(ctx);
    std::string called;
    int late = 0;
    for (int k : marked) {
        const Location& loc = ctx.table.location(k);
        const std::string folder = BackupFolderToRead(ctx.settings, ctx.platform.program.programFolder, loc);
        if (!IsLate(DeliveryHistoryOf(DayFilesInFolder(folder, loc.LOCATIONCODE), today), ctx.settings.SwitchTDO)) {
            ctx.list.setChecked(k, false);
            continue;
        }
        // late++ gives the count before this row, so the first late location gets no comma and the
        // second does.
        called += (late++ ? ", " : "") + std::string("location ") + std::to_string(k) + " (" + loc.NAME + " [" +
                  loc.LOCATIONCODE + "])";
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
