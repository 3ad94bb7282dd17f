/*
 * Tells how many intervals a saved count file holds by counting lines, without parsing them.
 * IntervalsOnFile works out from the name how many head lines to pass over, and
 * IntervalsInCountFile counts the rest.
 */
#include "datafiles/count_file_intervals.h"

#include <algorithm>

#include "datafiles/df_file_text.h"
#include "datafiles/read_day_file.h"

namespace tellaris {

int IntervalsInCountFile(const std::string& bytes, int headLines) {
    int intervals = 0;
    int line = 0;
    for (std::size_t at = 0; at < bytes.size(); ++line) {
        std::size_t end = bytes.find('\n', at);
        // A last line without a line end counts too.
        if (end == std::string::npos) end = bytes.size();
        // A line of nothing but CR, or of no characters, is empty.
        const bool empty =
            std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                        bytes.begin() + static_cast<std::ptrdiff_t>(end), [](char c) { return c == '\r'; });
        if (line >= headLines && !empty) ++intervals;
        at = end + 1;
    }
    return intervals;
}

std::optional<int> IntervalsOnFile(FileSystem& files, const std::string& path, const Location& loc) {
    const FileRead file = files.read(path, DayFileLimit);
    if (!file.read()) return std::nullopt;
    // Without a slash, npos + 1 wraps to 0 and the whole path is the name.
    const std::string name = path.substr(path.find_last_of('/') + 1);
    int headLines = 0;
    if (name.rfind("DF", 0) == 0) {
        // The head is built anew for the location just to count its line ends; other names keep 0
        // head lines.
        const std::string head = DfHeadText(loc, name, TypeDigits(loc));
        headLines = static_cast<int>(std::count(head.begin(), head.end(), '\n'));
    }
    return IntervalsInCountFile(file.bytes, headLines);
}

}  // namespace tellaris
