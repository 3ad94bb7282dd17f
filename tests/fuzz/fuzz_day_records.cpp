// Random memory images through the day record search and the count loading. The first four bytes choose
// the pointer and the channel settings, the rest is the image. Every search must end, no read may leave
// the image, and a run of searches must end within one record per ten bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>

#include "datafiles/day_record.h"
#include "datafiles/load_counts.h"

using namespace tellaris;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    Location loc;
    loc.SENSORTYPE1 = data[2] % 5;
    loc.SENSORTYPE2 = data[2] / 5 % 5;
    for (int n = 1; n <= 4; ++n) {
        loc.channelType(n) = (data[3] >> (2 * (n - 1))) & 3;
        loc.channelCor(n) = static_cast<std::int16_t>(data[3] & (1 << (n + 3)) ? 50 * n : 100);
    }
    const ImageBytes image(data + 4, size - 4);
    ScanState scan;
    scan.TodayPointer = data[0] * 256 + data[1];
    scan.ScanStart = scan.TodayPointer;

    const std::size_t maxRecords = (size - 4) / 10 + 2;
    for (std::size_t found = 0;; ++found) {
        if (found > maxRecords) std::abort();  // the run went round more than once
        const DayRecordFound f = NextDayRecord(image, scan);
        if (f.firstBlock == 0) break;
        const int first = f.firstBlock;
        // The cursor tests position 0 too (it holds 0, a valid year), so a record may begin there.
        if (first < DayRecordHeaderSize || first > static_cast<int>(image.size()) + 1) std::abort();
        try {
            LoadCounts(image, loc, first, IntervalCount(f.header),
                       found % 2 ? BalancingFactor::Rounded : BalancingFactor::Exact);
        } catch (const std::exception&) {
            // a record whose counts cannot be read ends its writer through the error path
        }
    }
    return 0;
}
