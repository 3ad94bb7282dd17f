/*
 * Packs header fields and counters into bytes with masks and shifts, so the result does not depend
 * on the machine's byte order and a field out of range is cut, not refused: 300 becomes 44.
 */
#include "day_record_bytes.h"

namespace tellaris::sim {

std::string EncodeHeaderFields(const DayHeaderFields& f) {
    const int fields[10] = {f.year,    f.month,     f.day,      f.startHour,       f.startMinute,
                            f.endHour, f.endMinute, f.countLow, f.intervalMinutes, f.flags};
    std::string header;
    header.reserve(10);
    for (int field : fields) header.push_back(static_cast<char>(field & 0xFF));
    return header;
}

void AppendIntervalBlock(std::string& out, const IntervalCounts& counts) {
    for (std::uint16_t value : counts) {
        // A count of 258 goes out as 1, then 2.
        out.push_back(static_cast<char>(value >> 8));
        out.push_back(static_cast<char>(value & 0xFF));
    }
}

}  // namespace tellaris::sim
