#include "datafiles/day_counts.h"

#include "core/text.h"
#include "datafiles/count_table.h"
#include "datafiles/download_buffer.h"

namespace tellaris {

namespace {

// Positions 1 and 2 of today's reply are its head.
constexpr int TodayFirstCounter = 3;

}  // namespace

void LoadTodayCounts(const RunContext& ctx, int location) {
    ClearCountTable(ctx);
    FillDownloadBuffer(ctx, location, CountSource::TodayReply);
    LoadCounts(ctx, location, TodayFirstCounter, ctx.run.session(location).TodayIntervals, BalancingFactor::Rounded);
}

std::optional<DayRecordHeader> LoadNextRecordCounts(const RunContext& ctx, int location, BalancingFactor factorKind) {
    ClearCountTable(ctx);
    FillDownloadBuffer(ctx, location, CountSource::MemoryImage);
    DayRecordHeader h;
    const int firstCounter = NextDayRecord(ctx, location, h);
    if (firstCounter == 0) return std::nullopt;
    LoadCounts(ctx, location, firstCounter, IntervalCount(h), factorKind);
    return h;
}

TimeStamps TodayStamps(const LocationSession& ses) { return TimeStamps(MinuteOfDay(ses.TodayStart), ses.TodayIntervalMinutes); }

TimeStamps RecordStamps(const DayRecordHeader& h) { return TimeStamps(h.StartHour * 60 + h.StartMinute, h.IntervalMinutes); }

std::string RecordDateText(const DayRecordHeader& h) {
    return TwoDigits(h.Day) + "-" + TwoDigits(h.Month) + "-" + TwoDigits(h.Year);
}

}  // namespace tellaris
