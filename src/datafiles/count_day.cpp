/*
 * Brings the two sources of a logger's counts into one form, CountDay, and loads from it.
 * TodayCountDay and NextMemoryCountDay fill it in; CountsOf and StampsOf then need the source only
 * to choose the size check and the balancing factor.
 */
#include "datafiles/count_day.h"

#include "core/calendar_day.h"
#include "core/text.h"
#include "datafiles/day_record.h"
#include "datafiles/ma_file_text.h"

namespace tellaris {

namespace {

// Positions 1 and 2 of today's reply are its head.
constexpr int TodayFirstCounter = 3;

}  // namespace

CountDay TodayCountDay(const TodayData& today, const LocalDateTime& pcDate) {
    CountDay day;
    day.source = CountDay::Source::Today;
    day.day = CalendarDayOf(pcDate);
    day.bytes = today.bytes;
    day.firstCounter = TodayFirstCounter;
    day.intervals = today.TodayIntervals;
    day.start = today.TodayStart;
    day.intervalMinutes = today.TodayIntervalMinutes;
    return day;
}

std::optional<CountDay> NextMemoryCountDay(ImageBytes image, ScanState& scan, std::string& searchError) {
    // Checked before the search reads the image, which is why CountsOf checks only today's bytes.
    CheckImageSize(image);
    DayRecordFound found = NextDayRecord(image, scan);
    // Positions count from 1, so 0 is free to mean that no record was found.
    if (found.firstBlock == 0) {
        searchError = std::move(found.error);
        return std::nullopt;
    }
    const DayRecordHeader& h = found.header;
    return CountDay{CountDay::Source::Memory,
                    CalendarDayOf(RecordFullYear(h.Year), h.Month, h.Day),
                    image,
                    found.firstBlock,
                    IntervalCount(h),
                    TwoDigits(h.StartHour) + ":" + TwoDigits(h.StartMinute),
                    h.IntervalMinutes};
}

CountTable CountsOf(const CountDay& day, const Location& loc, BalancingFactor memoryFactor) {
    if (day.source == CountDay::Source::Today) CheckImageSize(day.bytes);
    // memoryFactor has no effect on today's counts.
    return LoadCounts(day.bytes, loc, day.firstCounter, day.intervals,
                      day.source == CountDay::Source::Today ? BalancingFactor::Rounded : memoryFactor);
}

TimeStamps StampsOf(const CountDay& day) { return TimeStamps(MinuteOfDay(day.start), day.intervalMinutes); }

}  // namespace tellaris
