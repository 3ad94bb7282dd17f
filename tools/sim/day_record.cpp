/*
 * Encodes a day of counts as a header followed by its interval blocks. The header's count is
 * computed from the times and the interval, while the blocks written are those in the vector, so
 * whoever fills a DayRecord must size it with IntervalBlocks for the two to agree.
 */
#include "day_record.h"

namespace tellaris::sim {

int HeaderCount(int startMinute, int endMinute, int intervalMinutes) {
    if (intervalMinutes <= 0 || endMinute < startMinute) return 0;
    // 0 to 1439 at 15 minutes gives 95; IntervalBlocks makes that 96.
    return (endMinute - startMinute) / intervalMinutes;
}

int IntervalBlocks(int startMinute, int endMinute, int intervalMinutes) {
    return HeaderCount(startMinute, endMinute, intervalMinutes) + (endMinute == FullDayEnd ? 1 : 0);
}

std::string EncodeIntervalBlock(const IntervalCounts& counts) {
    std::string block;
    block.reserve(16);
    AppendIntervalBlock(block, counts);
    return block;
}

std::string EncodeDayHeader(const DayRecord& r) {
    const int count = HeaderCount(r.startMinute, r.endMinute, r.intervalMinutes);
    // At 5 minutes a full day counts 287, sent as low byte 31 with flag 16.
    return EncodeHeaderFields({r.date.year % 100, r.date.month, r.date.day, r.startMinute / 60, r.startMinute % 60,
                               r.endMinute / 60, r.endMinute % 60, count & 0xFF, r.intervalMinutes,
                               count >= 256 ? 16 : 0});
}

std::string EncodeIntervalBlocks(const DayRecord& record) {
    std::string blocks;
    blocks.reserve(record.intervals.size() * 16);
    for (const IntervalCounts& counts : record.intervals) AppendIntervalBlock(blocks, counts);
    return blocks;
}

std::string EncodeDayRecord(const DayRecord& record) { return EncodeDayHeader(record) + EncodeIntervalBlocks(record); }

}  // namespace tellaris::sim
