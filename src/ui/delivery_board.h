#pragma once

#include <optional>
#include <vector>

#include "datafiles/delivery_history.h"
#include "datafiles/last_calls.h"

namespace tellaris {

struct Program;

// What every location's backup folder holds, as the tooltip and --status read it, and the record of
// its last calls: read when the list is filled and again when a run ends, not at every paint of a
// thousand rows.
class DeliveryBoard {
public:
    struct Entry {
        DeliveryHistory history;
        bool late = false;                   // AUTOSTART 1, and nothing on file from yesterday or later
        std::optional<LastCalls> lastCalls;  // the record of its last calls, where one can be read
    };

    void rescan(const Program& ctx);
    // Location k's entry; none before the first scan or past the list.
    const Entry* at(int location) const;

private:
    std::vector<Entry> entries_;  // location k at k - 1
};

}  // namespace tellaris
