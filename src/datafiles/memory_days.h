#pragma once

#include "datafiles/image_bytes.h"
#include "datafiles/last_calls.h"
#include "datafiles/scan_state.h"

namespace tellaris {

// The oldest and newest day of the valid day records in a downloaded memory image, searched as the
// memory writers search it from the pointer read for today (scan.TodayPointer); downloadedAt is when it
// came in.
MemoryDays DaysInMemory(ImageBytes image, ScanState scan, const LocalDateTime& downloadedAt);

}  // namespace tellaris
