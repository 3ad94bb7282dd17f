#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "datafiles/count_table.h"
#include "datafiles/day_record.h"
#include "datafiles/image_bytes.h"
#include "datafiles/load_counts.h"
#include "datafiles/scan_state.h"
#include "datafiles/time_stamps.h"

namespace tellaris {

// The counts of today's reply: its blocks from position 3, TodayIntervals of them.
CountTable LoadTodayCounts(ImageBytes reply, const Location& loc, int todayIntervals);

// A day record of the memory image with its counts.
struct RecordCounts {
    DayRecordHeader header;
    CountTable counts;
};

// The next day record of the memory image with its counts; nothing when there is none. A search that
// ended in an error leaves its text in searchError.
std::optional<RecordCounts> LoadNextRecordCounts(ImageBytes image, const Location& loc, ScanState& scan,
                                                 BalancingFactor factorKind, std::string& searchError);

// The stamp clock from TodayStart with TodayIntervalMinutes.
TimeStamps TodayStamps(const std::string& todayStart, int todayIntervalMinutes);

// The stamp clock from the record's start with its interval.
TimeStamps RecordStamps(const DayRecordHeader& h);

// The record's calendar day, its century the MA files'.
std::chrono::year_month_day RecordDay(const DayRecordHeader& h);

}  // namespace tellaris
