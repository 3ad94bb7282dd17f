#include "datafiles/day_record.h"

#include <algorithm>
#include <stdexcept>

namespace tellaris {

namespace {

// Where the search starts again after a record that ends close to the end of the image.
constexpr std::int32_t RestartAfterEnd = 60;

struct HeaderField {
    std::uint8_t DayRecordHeader::*field;
    int low;
    int high;
};

constexpr HeaderField HeaderFields[DayRecordHeaderSize] = {
    {&DayRecordHeader::Year, 0, 99},
    {&DayRecordHeader::Month, 1, 12},
    {&DayRecordHeader::Day, 1, 31},
    {&DayRecordHeader::StartHour, 0, 23},
    {&DayRecordHeader::StartMinute, 0, 59},
    {&DayRecordHeader::EndHour, 0, 23},
    {&DayRecordHeader::EndMinute, 0, 59},
    {&DayRecordHeader::CountLow, 1, 255},
    {&DayRecordHeader::IntervalMinutes, 1, 255},
    {&DayRecordHeader::Flags, 0, 255},
};

// Position 0 holds no data and reads as 0.
std::uint8_t HeaderByte(ImageBytes image, std::int64_t position) {
    const auto size = static_cast<std::int64_t>(image.size());
    if (position < 0 || position > size) {
        throw std::out_of_range("header byte at position " + std::to_string(position) +
                                " lies outside the memory image of " + std::to_string(size) + " bytes");
    }
    return position == 0 ? 0 : image[static_cast<std::size_t>(position - 1)];
}

// Tests the header at p byte by byte; the first byte out of its range rejects it, unread bytes stay unread.
bool ValidHeaderAt(ImageBytes image, std::int64_t p, DayRecordHeader& h) {
    for (int i = 0; i < DayRecordHeaderSize; ++i) {
        const std::uint8_t b = HeaderByte(image, p + i);
        if (b < HeaderFields[i].low || b > HeaderFields[i].high) return false;
        h.*HeaderFields[i].field = b;
    }
    const int span = (h.EndHour * 60 + h.EndMinute) - (h.StartHour * 60 + h.StartMinute);
    return HeaderCount(h) == span / h.IntervalMinutes;
}

// The run of searches is over: the next run starts at the pointer again.
DayRecordFound EndOfRun(ScanState& scan) {
    scan.ScanStart = scan.TodayPointer;
    return {};
}

}  // namespace

int HeaderCount(const DayRecordHeader& h) { return h.CountLow + (h.Flags >= 16 ? 256 : 0); }

int IntervalCount(const DayRecordHeader& h) { return HeaderCount(h) + (h.EndHour == 23 && h.EndMinute == 59 ? 1 : 0); }

// ScanBeforePointer marks that the run has gone round the end of the memory to below the pointer. Once it
// is set, every way back to the pointer's place ends the run, so that no day is found twice in one run.
DayRecordFound NextDayRecord(ImageBytes image, ScanState& scan) {
    try {
        const std::int64_t pointer = scan.TodayPointer;
        const std::int64_t size = static_cast<std::int64_t>(image.size());
        if (pointer == 0 || scan.ScanStart == 0) return {};
        if (scan.ScanStart < pointer) scan.ScanBeforePointer = true;
        if (scan.ScanBeforePointer && scan.ScanStart >= pointer) return EndOfRun(scan);
        scan.ScanPos = scan.ScanStart;

        // The cursor cycles over 0..size-10; a pointer it can never stand behind must not keep it going,
        // so after one full round (plus the start position, which may lie outside the cycle) it stops.
        const std::int64_t maxTests = std::max<std::int64_t>(size - 9, 1) + 1;
        for (std::int64_t tested = 0; tested < maxTests; ++tested) {
            const std::int64_t p = scan.ScanPos;
            DayRecordHeader h;
            if (ValidHeaderAt(image, p, h)) {
                if (p < pointer) scan.ScanBeforePointer = true;
                // Steps over the blocks of CountLow alone, so the next search starts a little before the next record.
                const std::int64_t behind = p + IntervalBlockSize * static_cast<std::int64_t>(h.CountLow);
                if (behind + 10 < size - 10) {
                    scan.ScanStart = static_cast<std::int32_t>(behind + 6);
                } else if (scan.ScanBeforePointer) {
                    EndOfRun(scan);  // a restart at the beginning would be a second round
                } else {
                    scan.ScanStart = RestartAfterEnd;
                    scan.ScanBeforePointer = true;
                }
                return {static_cast<int>(p + DayRecordHeaderSize), h, {}};
            }
            if (pointer == p + 1) return EndOfRun(scan);
            if (p >= size - 10) {
                scan.ScanPos = 0;
                if (scan.ScanBeforePointer) return EndOfRun(scan);
            } else {
                scan.ScanPos = static_cast<std::int32_t>(p + 1);
            }
        }
        return EndOfRun(scan);
    } catch (const std::exception& e) {
        DayRecordFound none;
        none.error = std::string("NextDayRecord: ") + e.what();
        return none;
    }
}

}  // namespace tellaris
