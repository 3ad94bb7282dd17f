/*
 * Turns the last scan of all locations into one state per location and counts those states for the
 * whole fleet. rescan replaces the scan; the other methods only read it.
 */
#include "ui/delivery_board.h"

#include "session/program.h"
#include "status/verdict.h"

namespace tellaris {

// The order decides: the first reason that fits wins, and the verdict is asked only when a day is
// on file.
BoardState DeliveryStateOf(const LocationStatus& l) {
    if (!l.leftOut.empty()) return BoardState::NeverCalled;
    if (l.folderUnreadable()) return BoardState::FolderUnreadable;
    if (!l.history.newest) return BoardState::NothingOnFile;
    switch (VerdictOf(l, nullptr)) {
        case Verdict::Late: return BoardState::Late;
        case Verdict::OkStillLate: return BoardState::OkStillLate;
        default: return BoardState::Fresh;
    }
}

// Each location adds to exactly one group, so the groups sum to locations.
FleetCounts DeliveryBoard::fleet() const {
    FleetCounts f;
    for (const LocationStatus& l : status_.locations) {
        ++f.locations;
        switch (DeliveryStateOf(l)) {
            case BoardState::NeverCalled: ++f.neverCalled; break;
            case BoardState::FolderUnreadable: ++f.folderUnreadable; break;
            case BoardState::NothingOnFile: ++f.nothingOnFile; break;
            case BoardState::Late: ++f.failedLastNight; break;
            case BoardState::OkStillLate: ++f.withoutNewData; break;
            default: ++f.fresh; break;
        }
    }
    return f;
}

void DeliveryBoard::rescan(const Program& ctx) { status_ = NightStatusOf(ctx); }

// Locations count from 1. The pointer is good until the next rescan, which replaces the list.
const LocationStatus* DeliveryBoard::at(int location) const {
    if (location < 1 || location > static_cast<int>(status_.locations.size())) return nullptr;
    return &status_.locations[static_cast<std::size_t>(location - 1)];
}

}  // namespace tellaris
