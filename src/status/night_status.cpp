/*
 * Takes one snapshot of the book: NightStatusOf walks the locations in order, reads each one's
 * folder and last-calls record, and derives from them whether it is behind and late. The counts
 * are worked out from the stored rows at each call. Locations past the table's limit come in only
 * as a number.
 */
#include "status/night_status.h"

#include <algorithm>

#include "datafiles/day_file_list.h"
#include "startup/location_code.h"
#include "status/auto_start.h"
#include "status/left_out.h"

namespace tellaris {

std::size_t NightStatus::autostartCount() const {
    return static_cast<std::size_t>(
        std::count_if(locations.begin(), locations.end(), [](const LocationStatus& l) { return l.autostart; }));
}

std::size_t NightStatus::leftOutCount() const {
    return static_cast<std::size_t>(
        std::count_if(locations.begin(), locations.end(), [](const LocationStatus& l) { return !l.leftOut.empty(); }));
}

std::size_t NightStatus::folderUnreadableCount() const {
    return static_cast<std::size_t>(std::count_if(locations.begin(), locations.end(),
                                                  [](const LocationStatus& l) { return l.folderUnreadable(); }));
}

std::size_t NightStatus::lateCount() const {
    return static_cast<std::size_t>(
        std::count_if(locations.begin(), locations.end(), [](const LocationStatus& l) { return l.late; }));
}

NightStatus NightStatusOf(const Program& ctx) {
    NightStatus status;
    // One clock reading serves every location, so a pass over midnight cannot judge two rows by
    // different days.
    status.today = ctx.platform.clock->now();
    status.todayOnly = ctx.settings.SwitchTDO;
    status.pastTheBook = ctx.table.LeftOut;
    for (int k = 1; k <= ctx.table.LocationCount; ++k) {
        const Location& loc = ctx.table.location(k);
        LocationStatus l;
        l.row = k;
        l.code = loc.LOCATIONCODE;
        l.name = loc.NAME;
        l.autostart = AutoStarts(loc);
        l.leftOut = LeftOutReason(ctx, k);
        // Day files and record are found by code, so of several locations with the same code only
        // the first reads them.
        const bool ownFolder = LocationCodeUsable(loc.LOCATIONCODE) && EarlierLocationWithCode(ctx.table, k) == 0;
        if (ownFolder) {
            l.folder = BackupFolderToRead(ctx.settings, ctx.platform.program.programFolder, loc);
            FileSystem& files = *ctx.platform.files;
            l.history = DeliveryHistoryOf(files, DayFilesInFolder(files, l.folder, loc.LOCATIONCODE), status.today);
            l.calls = ReadLastCalls(files, LastCallsPath(ctx.platform.program.programFolder, loc.LOCATIONCODE));
        } else {
            l.history = DeliveryHistoryOf(*ctx.platform.files, DayFileNames{}, status.today);
            l.calls.problem = LeftOutText(l.leftOut);
        }
        l.behind = IsLate(l.history, ctx.settings.SwitchTDO);
        // Needs leftOut, history and behind set first, as folderUnreadable reads the first two. A
        // location without AUTOSTART and with nothing for a week is behind but not late.
        l.late = l.autostart && l.leftOut.empty() && !l.folderUnreadable() && l.behind;
        status.locations.push_back(std::move(l));
    }
    return status;
}

}  // namespace tellaris
