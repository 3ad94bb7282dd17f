// Random bytes as a DF file through the day file reader. It must answer every input with a file or an
// error naming the file, and a file it reads must be whole: a value per column on every line, and
// totals that are the sums of the lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "datafiles/read_day_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tellaris;
    const DayFileRead read = ParseDayFile("DF120508.007", std::string(reinterpret_cast<const char*>(data), size));
    if (!read.ok()) {
        if (read.error.file != "DF120508.007" || read.error.message().empty()) std::abort();
        return 0;
    }
    const DayFile& file = *read.file;
    if (file.lines.empty() || file.totals.size() != file.columns.size()) std::abort();
    std::vector<std::int64_t> sums(file.columns.size(), 0);
    for (const DayFileLine& line : file.lines) {
        if (line.values.size() != file.columns.size()) std::abort();
        for (std::size_t c = 0; c < sums.size(); ++c) sums[c] += line.values[c];
    }
    if (sums != file.totals) std::abort();
    return 0;
}
