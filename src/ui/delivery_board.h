#pragma once

#include "status/night_status.h"

namespace tellaris {

struct Program;

// The window's view of what every location's backup folder holds and of the record of its last calls,
// the model of --status: built when the list is filled and again when a run ends, not at every paint
// or row of a thousand.
class DeliveryBoard {
public:
    void rescan(const Program& ctx);
    // Location k's status; none before the first scan or past the list.
    const LocationStatus* at(int location) const;
    const NightStatus& status() const { return status_; }

private:
    NightStatus status_;
};

}  // namespace tellaris
