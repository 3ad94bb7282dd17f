#pragma once

#include <cstdint>
#include <string>

#include "datafiles/image_bytes.h"
#include "datafiles/scan_state.h"

namespace tellaris {

// The ten header bytes in front of a day record's interval blocks.
struct DayRecordHeader {
    std::uint8_t Year = 0;
    std::uint8_t Month = 0;
    std::uint8_t Day = 0;
    std::uint8_t StartHour = 0;
    std::uint8_t StartMinute = 0;
    std::uint8_t EndHour = 0;
    std::uint8_t EndMinute = 0;
    std::uint8_t CountLow = 0;
    std::uint8_t IntervalMinutes = 0;
    std::uint8_t Flags = 0;
};

constexpr int DayRecordHeaderSize = 10;
constexpr int IntervalBlockSize = 16;

// Header count L: CountLow, plus 256 when Flags is 16 or more.
int HeaderCount(const DayRecordHeader& h);

// Interval count N: L, plus one more interval when the day ends at 23:59.
int IntervalCount(const DayRecordHeader& h);

// What a search of the memory image found.
struct DayRecordFound {
    int firstBlock = 0;  // the position of the record's first interval block; 0 when there is none
    DayRecordHeader header;
    std::string error;  // the text of the error that ended the search ("NextDayRecord: ..."); empty if none
};

// The next valid day record of the memory image (fewer than 2^31 bytes, CheckImageSize) from where the
// scan stands; moves the scan state. An error ends the search with no record and its text.
DayRecordFound NextDayRecord(ImageBytes image, ScanState& scan);

}  // namespace tellaris
