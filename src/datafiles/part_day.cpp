#include "datafiles/part_day.h"

#include <vector>

#include "core/text.h"
#include "datafiles/time_stamps.h"

namespace tellaris {

namespace {

constexpr std::size_t HeadBytes = 4096;
constexpr std::size_t TailBytes = 256;
constexpr int LastMinute = 23 * 60 + 59;

// The stamp a data line begins with ("hh:mm" in quotes), as a minute of the day; none for another line.
std::optional<int> StampOf(const std::string& line) {
    if (line.size() < 7 || line[0] != '"' || line[6] != '"') return std::nullopt;
    try {
        return MinuteOfDay(line.substr(1, 5));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The whole lines of text, without their line ends; a last line without one is left out unless complete.
std::vector<std::string> WholeLines(const std::string& text, bool lastComplete) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', at)) {
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    if (lastComplete && at < text.size()) lines.push_back(text.substr(at));
    for (std::string& line : lines)
        if (!line.empty() && line.back() == '\r') line.pop_back();
    return lines;
}

std::string Clock(int minute) { return TwoDigits(minute / 60) + ":" + TwoDigits(minute % 60); }

}  // namespace

std::optional<DaySpan> PartDayOfBytes(const std::string& head, const std::string& tail) {
    const std::vector<std::string> headLines = WholeLines(head, tail.empty());
    // The head line may begin with a code in quotes; the data lines follow it.
    std::vector<int> firstStamps;
    for (std::size_t i = 1; i < headLines.size() && firstStamps.size() < 2; ++i)
        if (const auto stamp = StampOf(headLines[i])) firstStamps.push_back(*stamp);
    if (firstStamps.empty()) return std::nullopt;
    std::optional<int> last;
    const std::vector<std::string> tailLines = tail.empty() ? headLines : WholeLines(tail, true);
    for (auto it = tailLines.rbegin(); it != tailLines.rend() && !last; ++it)
        if (!it->empty()) last = StampOf(*it);
    if (!last || *last == LastMinute || *last == 0) return std::nullopt;
    const int interval = firstStamps.size() == 2 ? firstStamps[1] - firstStamps[0] : firstStamps[0];
    const int from = firstStamps[0] - interval;
    return DaySpan{Clock(from < 0 ? 0 : from), Clock(*last)};
}

std::optional<DaySpan> PartDayOfFile(FileSystem& files, const std::string& path) {
    const FileEnds ends = files.readEnds(path, HeadBytes, TailBytes);
    if (!ends.head.read() || ends.head.bytes.empty()) return std::nullopt;
    return PartDayOfBytes(ends.head.bytes, ends.tail);
}

}  // namespace tellaris
