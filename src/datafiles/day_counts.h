#pragma once

#include <optional>
#include <string>

#include "session/run_context.h"
#include "datafiles/day_record.h"
#include "datafiles/load_counts.h"
#include "datafiles/time_stamps.h"

namespace tellaris {

// The counts of today's reply in the CountTable: its blocks from position 3, TodayIntervals of them.
void LoadTodayCounts(const RunContext& ctx, int location);

// The next day record of the memory image with its counts in the CountTable; nothing when there is none.
std::optional<DayRecordHeader> LoadNextRecordCounts(const RunContext& ctx, int location, BalancingFactor factorKind);

// The stamp clock from TodayStart with TodayIntervalMinutes.
TimeStamps TodayStamps(const LocationSession& ses);

// The stamp clock from the record's start with its interval.
TimeStamps RecordStamps(const DayRecordHeader& h);

// The record's date as "DD-MM-YY".
std::string RecordDateText(const DayRecordHeader& h);

}  // namespace tellaris
