#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "core/local_date_time.h"
#include "datafiles/count_table.h"
#include "datafiles/image_bytes.h"
#include "datafiles/load_counts.h"
#include "datafiles/scan_state.h"
#include "datafiles/time_stamps.h"
#include "startup/location.h"

namespace tellaris {

// Today's reply with the fields the today-size step took for it.
struct TodayData {
    ImageBytes bytes;
    const std::string& TodayStart;
    int TodayIntervals;
    int TodayIntervalMinutes;
};

// One day of counts as a logger gives it, by either of its two ways: a day record of its memory, or
// today's counts so far in its today reply. Every count file format is written from these.
struct CountDay {
    enum class Source { Today, Memory };
    Source source = Source::Memory;
    std::chrono::year_month_day day;  // today's: the PC's date
    ImageBytes bytes;                 // the reply or the memory image the counters stand in
    int firstCounter = 0;             // the position of the first interval block in bytes
    int intervals = 0;
    std::string start;  // "hh:mm": the first interval's start, read only to stamp the lines
    int intervalMinutes = 0;
};

// Today's counts: TodayIntervals blocks of the reply from position 3.
CountDay TodayCountDay(const TodayData& today, const LocalDateTime& pcDate);

// The next day record of the memory image from where the scan stands; moves the scan. Nothing when there
// is none; a search that ended in an error leaves its text in searchError.
std::optional<CountDay> NextMemoryCountDay(ImageBytes image, ScanState& scan, std::string& searchError);

// The corrected counts of the day: today's with a rounded balancing factor, a memory record's with the
// factor the format forms. Throws on a counter outside the bytes.
CountTable CountsOf(const CountDay& day, const Location& loc, BalancingFactor memoryFactor);

// The stamp clock of the day's lines; throws when its start is no time of day.
TimeStamps StampsOf(const CountDay& day);

}  // namespace tellaris
