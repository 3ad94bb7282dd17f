#pragma once

#include <string>
#include <vector>

#include "datafiles/image_bytes.h"
#include "datafiles/scan_state.h"
#include "datafiles/writer_setup.h"
#include "startup/location.h"

namespace tellaris {

// At most this many files of one kind are written from a memory in one session.
constexpr int MemoryFileLimit = 50;

// The days of a memory one session writes files of.
struct MemoryDayChoice {
    // The scan states from which the searches find the chosen records, in the run's order; empty when
    // every day fits, so that the run goes on as it is.
    std::vector<ScanState> starts;
    // The days of records left out whose file is not on disk as a whole day: the days the logger still
    // holds that are not on file after this session.
    int notOnFile = 0;
};

// A memory can hold more days than one session writes. A run of searches from runStart finds the record
// at the pointer (the logger's current day, when it has begun one) first and then the others from the
// oldest to the newest. A record that its writer skips (dated the PC's today with TODAY other than "1")
// takes no place. When more records than the limit would give a file, the limit goes first to the days
// whose file the writer would write (with OVERWRITE "0" a day on disk as a whole day is kept, so a long
// memory is caught up over the following nights), the newest day first (today where TODAY is "1"); what
// is left of the limit goes to the newest of the days kept. The newest go by their dates, so that a
// logger that has not begun today's record yet gives its oldest day no place. kind is "DF" or "MA", the
// files looked at on disk.
MemoryDayChoice ChooseMemoryDays(ImageBytes image, const ScanState& runStart, const Location& loc,
                                 const WriterSetup& setup, const std::string& kind);

}  // namespace tellaris
