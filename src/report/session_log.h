#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tellaris {

struct ReportContext;

// The kinds of WriteLog, by their numbers.
enum class LogKind {
    Begin = 0,     // sets the clock reference, writes nothing
    Stamped = 1,   // stamp, three spaces, text; then lets events run
    Plain = 2,     // the text unchanged
    Dashed = 3,    // "-   " and the text
    Closing = 99,  // text, total access time, two empty lines; trims the file
};

// Appends to Quillon.log in the program folder; never passes an error to its caller.
void WriteLog(const ReportContext& ctx, const std::string& text, LogKind kind);

// Milliseconds since midnight of the clock time at whole-second precision; -1 when it cannot be read.
std::int32_t ClockMs(const ReportContext& ctx);

// "hh:mm:ss", or "hh:mm:ss:fff" with milliseconds; "-1" when the conversion fails.
std::string MsToClockText(std::int32_t ms, bool withMilliseconds);

// The stamp of a Stamped line, from the clock reference: for example 14:03:27:085.
std::string LogStamp(const ReportContext& ctx);

// The most of Quillon.log that is read: it is trimmed to a few thousand bytes at the end of every run, so
// only the lines of runs that never ended come near.
constexpr std::size_t LogLimit = std::size_t{256} << 20;

// Program folder + Quillon.log.
std::string LogFilePath(const ReportContext& ctx);

}  // namespace tellaris
