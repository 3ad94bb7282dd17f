// Time to write every DF and MA file of one logger: a full 64 KB memory image holding 50 days of
// 15-minute counts (06:00 to 23:59, 72 intervals each), written into a temporary folder and flushed to
// disk as every save is: the files of each writer step (50 DF files, then 50 MA files, each in two
// folders) share one batch.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "session/program.h"
#include "datafiles/count_writers.h"
#include "datafiles/save_count_file.h"
#include "session/writer_reports.h"
#include "platform/posix/posix_file_system.h"

namespace {

using namespace tellaris;

class FixedClock : public Clock {
public:
    double runSeconds() override { return 0; }
    LocalDateTime now() override { return {2026, 12, 18, 10, 0, 0, 0, 6}; }
    void sleepMs(int) override {}
};

constexpr int MemorySize = 65536;
constexpr int Days = 50;
constexpr int Intervals = 72;    // 06:00 to 23:59: L = 71, one more for the 23:59 end
constexpr int FirstRecord = 61;  // reader position of the oldest record, where the pointer stands

std::string DayRecord(int dayIndex) {
    const char header[] = {
        12, static_cast<char>(1 + dayIndex / 28), static_cast<char>(1 + dayIndex % 28), 6, 0, 23, 59, Intervals - 1, 15,
        0};
    std::string bytes(header, sizeof header);
    for (int i = 1; i <= Intervals; ++i) {
        for (int k = 1; k <= 8; ++k) {
            const int v = (i * 131 + k * 17 + dayIndex * 7) % 1200;
            bytes += static_cast<char>(v / 256);
            bytes += static_cast<char>(v % 256);
        }
    }
    return bytes;
}

std::string MemoryImage() {
    std::string image(MemorySize, '\xFF');
    std::size_t at = FirstRecord - 1;
    for (int d = 0; d < Days; ++d) {
        const std::string record = DayRecord(d);
        image.replace(at, record.size(), record);
        at += record.size();
    }
    return image;
}

using MemoryWriter = WriterResult (*)(ImageBytes, ScanState&, const Location&, const WriterSetup&, HeldSaves&);

// The most bytes a step's batch held before it was saved.
std::size_t mostHeld = 0;

// One run of searches for one writer, as a session's step drives it, until no day is left: the files of
// every day are saved together at the end.
int WriteAll(Program& ctx, MemoryWriter writer) {
    LocationSession& ses = ctx.run.session(1);
    ses.scan.ScanStart = ses.scan.TodayPointer;
    ses.scan.ScanBeforePointer = false;
    const ImageBytes image = BytesOf(ses.connection->MemoryText);
    HeldSaves held;
    int files = 0;
    for (;;) {
        const WriterResult written = writer(image, ses.scan, ctx.table.location(1), WriterSetupOf(ctx), held);
        ReportWriterResult(ctx, 1, written);
        if (written.code <= 0) break;
        if (written.code == 1) ++files;
    }
    mostHeld = std::max(mostHeld, held.heldBytes());
    const WriterResult saved = HeldCountFilesResult(held.commit(*ctx.platform.files));
    ReportWriterResult(ctx, 1, saved);
    return saved.saveFailed ? -1 : files;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main() {
    std::string root = (std::filesystem::temp_directory_path() / "tellaris-bench-XXXXXX").string();
    if (!mkdtemp(root.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    FixedClock clock;
    PosixFileSystem files;
    Program ctx;
    ctx.platform.clock = &clock;
    ctx.platform.files = &files;
    ctx.settings.SwitchA = true;
    ctx.table.LocationCount = 1;
    Location& loc = ctx.table.location(1);
    loc.LOCATIONCODE = "007";
    loc.NAME = "Hall";
    loc.PLACE = "Northgate";
    loc.CHANNEL1 = "Entrance";
    loc.CHANNEL3 = "Shop";
    loc.CSVFILE = "1";  // DF files in both folders, like the MA files
    ctx.run.session(1).connection = std::make_unique<Connection>();
    ctx.run.session(1).scan.TodayPointer = FirstRecord;
    ctx.run.session(1).connection->MemoryText = MemoryImage();

    // Each repetition writes into a new folder, then, once those files are on disk, over them again, as
    // every later run does with OVERWRITE empty.
    constexpr int Repetitions = 15;
    std::vector<double> fresh, rewrite;
    for (int r = 0; r < Repetitions; ++r) {
        const std::string folder = root + "/" + std::to_string(r) + "/";
        ctx.platform.program.programFolder = folder;
        ctx.settings.DATAPATH = folder + "data/";
        ctx.settings.BACKUPDATAPATH = folder + "backup/";
        std::filesystem::create_directories(folder + "data");
        std::filesystem::create_directories(folder + "backup/007");
        for (std::vector<double>* times : {&fresh, &rewrite}) {
            ::sync();
            const auto start = std::chrono::steady_clock::now();
            const int df = WriteAll(ctx, WriteDayFileFromMemory);
            const int ma = WriteAll(ctx, WriteMaFileFromMemory);
            times->push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            if (df != Days || ma != Days) {
                std::fprintf(stderr, "expected %d DF and %d MA files, wrote %d and %d\n", Days, Days, df, ma);
                return 1;
            }
        }
    }
    std::filesystem::remove_all(root);
    std::printf("bench_writers: %d DF and %d MA files, each into two folders, from a 64 KB image (%d repetitions)\n",
                Days, Days, Repetitions);
    std::printf("median %.2f ms per logger into empty folders, %.2f ms replacing the files of an earlier run\n",
                Median(fresh), Median(rewrite));
    std::printf("a step's batch held at most %zu bytes before it was saved\n", mostHeld);
    return 0;
}
