#pragma once

#include <vector>

#include "datafiles/image_bytes.h"
#include "datafiles/scan_state.h"
#include "platform/clock.h"
#include "startup/location.h"

namespace tellaris {

// At most this many files of one kind are written from a memory in one session.
constexpr int MemoryFileLimit = 50;

// A memory can hold more days than one session writes. A run of searches from runStart finds the record
// at the pointer (the logger's current day) first and then the others from the oldest to the newest. When
// more records than the limit would give a file, this returns the scan states from which the searches find
// the newest of them, in the run's order: the record at the pointer, then the newest of the others. A
// record that its writer skips (dated the PC's today with TODAY other than "1") takes no place. Empty when
// every day fits, so that the run goes on as it is.
std::vector<ScanState> NewestDayStarts(ImageBytes image, const ScanState& runStart, const Location& loc,
                                       const LocalDateTime& pcDate);

}  // namespace tellaris
