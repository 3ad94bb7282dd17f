// The four count file writers on random replies and memory images, with random location settings,
// as a session calls them: the two of today's counts once, the two of the memory image until they
// report no further day. Every writer must give one of its results, the memory writers must stop
// within the caller's file limit, and every file written must end with its line end.
//
// Input: bytes 0-7 the location's sensor and channel settings and options, bytes 8-9 the pointer
// for today, bytes 10-14 the today fields (start hour and minute, interval count, interval length),
// the rest both the today-data reply and the memory image.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "session/program.h"
#include "core/text.h"
#include "datafiles/count_writers.h"
#include "datafiles/save_count_file.h"
#include "session/writer_reports.h"
#include "fakes/fake_platform.h"

namespace {

using namespace tellaris;
using namespace tellaris::test;

constexpr int FileLimit = 50;  // the session stops calling a memory writer after this many files

void CheckFilesEndWithLineEnd(const std::filesystem::path& folder) {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        const std::string text = ReadFile(it->path());
        if (it->path().filename() != "Quillon.log" &&
            (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0))
            std::abort();
    }
}

void CheckResult(int result, bool memoryWriter) {
    if (result != -1 && result != 1 && result != (memoryWriter ? 2 : 0)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 15) return 0;
    TestContext t;
    Program& ctx = t.ctx;
    ctx.settings.SwitchA = data[7] & 1;
    ctx.settings.DATAPATH = t.home.folder() + "data/";
    ctx.settings.BACKUPDATAPATH = t.home.folder() + "backup/";
    ctx.table.LocationCount = 1;
    Location& loc = ctx.table.location(1);
    loc.LOCATIONCODE = "101";
    loc.NAME = "Fuzz";
    loc.SENSORTYPE1 = data[0] % 6;
    loc.SENSORTYPE2 = data[0] / 6 % 6;
    for (int n = 1; n <= 4; ++n) {
        loc.channelType(n) = (data[1] >> (2 * (n - 1))) & 3;
        loc.channelCor(n) = static_cast<std::int16_t>((data[1 + n] << 8 | data[2 + n]) % 2200 - 1100);
    }
    loc.CSVFILE = data[7] & 2 ? "1" : "0";
    loc.TODAY = data[7] & 4 ? "1" : "0";
    loc.OVERWRITE = data[7] & 8 ? "0" : "";
    loc.DEPNUMBER = data[7] & 16 ? " " : "";
    loc.SUBFILEPATH = data[7] & 32 ? "sub" : "";
    std::filesystem::create_directories(ctx.settings.DATAPATH);
    std::filesystem::create_directories(ctx.settings.BACKUPDATAPATH + loc.LOCATIONCODE);

    ScanState scan;
    scan.TodayPointer = data[8] * 256 + data[9];
    scan.ScanStart = scan.TodayPointer;
    // The today fields as the today-size step forms them from the reply's bytes.
    const std::string todayStart = TwoDigits(data[10]) + ":" + TwoDigits(data[11]);
    const TodayData today{ImageBytes(data + 15, size - 15), todayStart, data[12] * 2 + (data[13] & 1), data[14]};
    const ImageBytes image = today.bytes;

    // As a session calls them: each result reported, so the report of every notice and error runs too.
    const auto written = [&](const WriterResult& result) {
        ReportWriterResult(ctx, 1, result);
        return result.code;
    };
    CheckResult(written(WriteDayFileToday(today, loc, WriterSetupOf(ctx))), false);
    CheckResult(written(WriteMaFileToday(today, loc, WriterSetupOf(ctx))), false);

    using MemoryWriter = WriterResult (*)(ImageBytes, ScanState&, const Location&, const WriterSetup&, HeldSaves&);
    for (MemoryWriter writer : {MemoryWriter{WriteDayFileFromMemory}, MemoryWriter{WriteMaFileFromMemory}}) {
        scan.ScanBeforePointer = false;
        HeldSaves held;
        int files = 0;
        // Each call finds another record, and one round of the memory holds at most one per ten bytes.
        const int mostCalls = static_cast<int>(image.size() / 10) + FileLimit + 2;
        for (int calls = 0;; ++calls) {
            if (calls > mostCalls) std::abort();
            const int result = written(writer(image, scan, loc, WriterSetupOf(ctx), held));
            CheckResult(result, true);
            if (result <= 0) break;
            if (result == 1 && ++files >= FileLimit) break;
        }
        written(HeldCountFilesResult(held.commit(*ctx.platform.files)));
    }
    CheckFilesEndWithLineEnd(t.home.path());
    return 0;
}
