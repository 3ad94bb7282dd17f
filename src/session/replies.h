#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tellaris {

// Decoding of logger replies: bytes in, values out. A reply is one whole frame as the ReceiveBuffer
// holds it: 0xFF, a byte that is not interpreted, the data, and the check byte. The session steps and
// the reach check of the console both decode with these.

// What a ReceiveBuffer holds where a reply of a known length is awaited.
enum class ReplyState {
    Incomplete,  // not exactly the length: still arriving, or surplus bytes that never match
    NotFF,       // the length, but the first byte is not 0xFF
    Damaged,     // the length and 0xFF, but the check byte does not follow the rule
    Sound,
};

ReplyState ClassifyReply(const std::string& buffer, std::size_t length);

// A two-byte memory read (5 bytes): 256 x byte 3 + byte 4, the logger's big-endian word. The location
// code, the memory size and the pointer for today are read so.
int ReplyWord(const std::string& reply);

// The logger clock of a ReadClock reply (9 bytes): bytes 3 hour, 4 minute, 5 year in the century,
// 6 month, 7 day; byte 8 is not used.
struct LoggerClock {
    int day = 0, month = 0, year = 0, hour = 0, minute = 0;
};
LoggerClock DecodeClock(const std::string& reply);

// The size and header of today's counts in a ReadTodaySize reply (13 bytes).
struct TodaySize {
    int count = 0;                       // byte 10, plus 256 when byte 12 is above 15
    int startHour = 0, startMinute = 0;  // bytes 6, 7
    int endHour = 0, endMinute = 0;      // bytes 8, 9
    int intervalMinutes = 0;             // byte 11
};
TodaySize DecodeTodaySize(const std::string& reply);

// The length of the ReadTodayData reply that carries count intervals.
constexpr int TodayDataLength(int count) { return 16 * count + 20; }

// The memory bytes of a ReadMemory reply: bytes 3 to n - 1.
std::string_view MemoryBytes(const std::string& reply);

}  // namespace tellaris
