// Random memory images through the day record search and the count loading. The first four bytes choose
// the pointer and the channel settings, the rest is the image. Every search must end, no read may leave
// the image, and a run of searches must end within one record per ten bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>

#include "session/program.h"
#include "datafiles/count_table.h"
#include "datafiles/day_record.h"
#include "datafiles/download_buffer.h"
#include "datafiles/load_counts.h"

namespace {

using namespace tellaris;

Program& Context() {
    static Program ctx;
    static const bool ready = [] {
        ctx.settings.SwitchA = true;  // errors are cleared silently: no message interface is needed
        ctx.table.LocationCount = 1;
        ctx.run.session(1).connection = std::make_unique<Connection>();
        return true;
    }();
    (void)ready;
    return ctx;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    Program& ctx = Context();
    Location& loc = ctx.table.location(1);
    LocationSession& ses = ctx.run.session(1);
    loc.SENSORTYPE1 = data[2] % 5;
    loc.SENSORTYPE2 = data[2] / 5 % 5;
    for (int n = 1; n <= 4; ++n) {
        loc.channelType(n) = (data[3] >> (2 * (n - 1))) & 3;
        loc.channelCor(n) = static_cast<std::int16_t>(data[3] & (1 << (n + 3)) ? 50 * n : 100);
    }
    ses.connection->MemoryText.assign(reinterpret_cast<const char*>(data) + 4, size - 4);
    ses.TodayPointer = data[0] * 256 + data[1];
    ses.ScanStart = ses.TodayPointer;
    ses.ScanBeforePointer = false;

    const std::size_t maxRecords = (size - 4) / 10 + 2;
    for (std::size_t found = 0;; ++found) {
        if (found > maxRecords) std::abort();  // the run went round more than once
        ClearCountTable(ctx);
        FillDownloadBuffer(ctx, 1, CountSource::MemoryImage);
        DayRecordHeader h;
        const int first = NextDayRecord(ctx, 1, h);
        if (first == 0) break;
        // The cursor tests position 0 too (it holds 0, a valid year), so a record may begin there.
        if (first < DayRecordHeaderSize || first > ctx.run.DownloadSize + 1) std::abort();
        try {
            LoadCounts(ctx, 1, first, IntervalCount(h), found % 2 ? BalancingFactor::Rounded : BalancingFactor::Exact);
        } catch (const std::exception&) {
            // a record whose counts cannot be read ends its writer through the error path
        }
    }
    return 0;
}
