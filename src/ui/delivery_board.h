#pragma once

#include "status/night_status.h"
#include "ui/row_state_look.h"

namespace tellaris {

struct Program;

// The state a location no run is calling is shown in, by its deliveries and the verdict on them: never
// called, nothing on file, late, OK still late or fresh.
BoardState DeliveryStateOf(const LocationStatus& l);

// The book's locations by their deliveries, as the board last read them.
struct FleetCounts {
    int locations = 0;
    int fresh = 0;
    int failedLastNight = 0;  // late, and their last call did not end "OK"
    int withoutNewData = 0;   // late, though their last call ended "OK"
    int nothingOnFile = 0;
    int neverCalled = 0;
    int folderUnreadable = 0;  // their backup folder cannot be listed: none of the others
};

// The window's view of what every location's backup folder holds and of the record of its last calls,
// the model of --status: built when the list is filled and again when a run ends, not at every paint
// or row of a thousand.
class DeliveryBoard {
public:
    void rescan(const Program& ctx);
    // Location k's status; none before the first scan or past the list.
    const LocationStatus* at(int location) const;
    const NightStatus& status() const { return status_; }
    FleetCounts fleet() const;

private:
    NightStatus status_;
};

}  // namespace tellaris
