#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/left_out_cause.h"
#include "core/local_date_time.h"
#include "datafiles/delivery_history.h"
#include "datafiles/last_calls.h"
#include "session/program.h"

namespace tellaris {

// One location of the book as its backup folder shows it on a day.
struct LocationStatus {
    int row = 0;  // its place in the book, 1-based
    std::string code;
    std::string name;
    std::string folder;      // the backup folder read
    bool autostart = false;  // AUTOSTART 1: an unattended run calls it
    // Why no run calls it (LeftOutReason); none when it may be called. A location left out for its code
    // has no folder or record of its own, so neither is read: it is never delivered with another's days.
    LeftOutCause leftOut;
    bool behind = false;  // IsLate: nothing from yesterday or later (with TDO, from today)
    // Called by an unattended run (AUTOSTART 1, not left out), and behind; never a location whose backup
    // folder cannot be read, which is a fault of its own.
    bool late = false;
    DeliveryHistory history;
    // The record of its last calls, or why there is none (none yet, or damaged).
    LastCallsRead calls;

    // The backup folder could not be listed (history.folderProblem): what is on file is not known. A
    // location left out is never called first, whatever its folder.
    bool folderUnreadable() const { return leftOut.empty() && !history.folderProblem.empty(); }
    const LastCalls* record() const { return calls.record ? &*calls.record : nullptr; }
    // Whether a missing day can still be fetched, by the record's last download.
    MissingDayFate fateOf(const std::chrono::year_month_day& day) const { return FateOfMissingDay(record(), day); }
};

// What every location's backup folder shows today: the one model of --status, its JSON, the metrics
// file, the status mail, the late call and the window's board.
struct NightStatus {
    LocalDateTime today;
    bool todayOnly = false;                 // the TDO switch: late is nothing from today
    std::vector<LocationStatus> locations;  // in book order
    int pastTheBook = 0;                    // locations of the book after the first 1000, never read

    std::size_t autostartCount() const;
    std::size_t lateCount() const;
    std::size_t leftOutCount() const;
    std::size_t folderUnreadableCount() const;
};

// Reads the backup folder and the record of the last calls of every location of the loaded book; today
// is the context's clock.
NightStatus NightStatusOf(const Program& ctx);

}  // namespace tellaris
