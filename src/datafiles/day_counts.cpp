/*
 * Loads corrected counts, line stamps and the calendar day directly from today's reply or from the
 * memory's day records. Repeated calls of LoadNextRecordCounts walk the records, with scan keeping
 * the place between them; the header returned with the counts is what RecordStamps and RecordDay
 * take.
 */
#include "datafiles/day_counts.h"

#include "core/calendar_day.h"
#include "datafiles/ma_file_text.h"

namespace tellaris {

namespace {

// Positions 1 and 2 of today's reply are its head.
constexpr int TodayFirstCounter = 3;

}  // namespace

CountTable LoadTodayCounts(ImageBytes reply, const Location& loc, int todayIntervals) {
    CheckImageSize(reply);
    return LoadCounts(reply, loc, TodayFirstCounter, todayIntervals, BalancingFactor::Rounded);
}

std::optional<RecordCounts> LoadNextRecordCounts(ImageBytes image, const Location& loc, ScanState& scan,
                                                 BalancingFactor factorKind, std::string& searchError) {
    CheckImageSize(image);
    DayRecordFound found = NextDayRecord(image, scan);
    // A first block of 0 means no record was found; searchError then takes over the text the
    // search left.
    if (found.firstBlock == 0) {
        searchError = std::move(found.error);
        return std::nullopt;
    }
    return RecordCounts{found.header,
                        LoadCounts(image, loc, found.firstBlock, IntervalCount(found.header), factorKind)};
}

TimeStamps TodayStamps(const std::string& todayStart, int todayIntervalMinutes) {
    return TimeStamps(MinuteOfDay(todayStart), todayIntervalMinutes);
}

TimeStamps RecordStamps(const DayRecordHeader& h) {
    // The clock starts at a minute of the day: 7 and 5 give 7 * 60 + 5 = 425.
    return TimeStamps(h.StartHour * 60 + h.StartMinute, h.IntervalMinutes);
}

std::chrono::year_month_day RecordDay(const DayRecordHeader& h) {
    // The header's year has two digits and needs its century before it can name a day.
    return CalendarDayOf(RecordFullYear(h.Year), h.Month, h.Day);
}

}  // namespace tellaris
