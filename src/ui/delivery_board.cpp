/*
 * Builds one entry for each location from its backup folder and the record of its last calls, then
 * hands them out by location number.
 */
#include "ui/delivery_board.h"

#include "core/text.h"
#include "datafiles/day_file_list.h"
#include "session/program.h"

namespace tellaris {

void DeliveryBoard::rescan(const Program& ctx) {
    entries_.clear();
    // Read once, so that one scan measures all locations against the same moment.
    const LocalDateTime today = ctx.platform.clock->now();
    for (int k = 1; k <= ctx.table.LocationCount; ++k) {
        const Location& loc = ctx.table.locations.at(static_cast<std::size_t>(k));
        const std::string folder = BackupFolderToRead(ctx.settings, ctx.platform.program.programFolder, loc);
        Entry entry;
        entry.history = DeliveryHistoryOf(DayFilesInFolder(folder, loc.LOCATIONCODE), today);
        entry.late = ParseNumber(loc.AUTOSTART) == 1.0 && !entry.history.deliveredSinceYesterday();
        entry.lastCalls = ReadLastCalls(LastCallsPath(ctx.platform.program.programFolder, loc.LOCATIONCODE)).record;
        entries_.push_back(std::move(entry));
    }
}

// The pointer holds until the next rescan, which clears the entries. Location 1 is entry 0.
const DeliveryBoard::Entry* DeliveryBoard::at(int location) const {
    if (location < 1 || location > static_cast<int>(entries_.size())) return nullptr;
    return &entries_[static_cast<std::size_t>(location - 1)];
}

}  // namespace tellaris
