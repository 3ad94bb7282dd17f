/*
 * Builds the byte strings and the program state that tests of the count file writers start from.
 * Headers and counter blocks are put together into day records, memory images or replies, which
 * the fixture places in the session of one location. Its run methods hand that state to a writer
 * and pass the result through one function that reports it and adds it up. The session's
 * connection must exist before data is placed in it.
 */
#include "datafiles/count_fixtures.h"

#include <filesystem>

#include "datafiles/save_count_file.h"
#include "session/writer_reports.h"
#include "day_record_bytes.h"

namespace tellaris::test {

Header FullDay(int year, int month, int day) {
    Header h;
    h.year = year;
    h.month = month;
    h.day = day;
    return h;
}

std::string HeaderBytes(const Header& h) {
    return sim::EncodeHeaderFields(
        {h.year, h.month, h.day, h.startHour, h.startMinute, h.endHour, h.endMinute, h.countLow, h.interval, h.flags});
}

// Counters are stored in 16 bits, so a value above 65535 wraps: 70000 becomes 4464.
std::string Block(const std::array<int, 8>& counters) {
    sim::IntervalCounts counts{};
    for (std::size_t k = 0; k < counts.size(); ++k) counts[k] = static_cast<std::uint16_t>(counters[k]);
    std::string bytes;
    sim::AppendIntervalBlock(bytes, counts);
    return bytes;
}

// Intervals and counters are both numbered from 1 for the rule, hence the k - 1 when storing.
std::string Blocks(int n, const CounterRule& rule) {
    std::string bytes;
    for (int i = 1; i <= n; ++i) {
        std::array<int, 8> c{};
        for (int k = 1; k <= 8; ++k) c[k - 1] = rule(i, k);
        bytes += Block(c);
    }
    return bytes;
}

std::string DayRecord(const Header& h, const CounterRule& rule) {
    // The number of blocks must agree with the header. Flags of 16 or more add 256 to the low
    // count, and an end of 23:59 adds one more interval: a low count of 31 with flags 16 and that
    // end gives 31 + 256 + 1 = 288.
    const int n = h.countLow + (h.flags >= 16 ? 256 : 0) + (h.endHour == 23 && h.endMinute == 59 ? 1 : 0);
    return HeaderBytes(h) + Blocks(n, rule);
}

int ExampleCounter(int i, int k) {
    // Interval 10 gives 10, 20, 260, 3, 1070, 0, 70 and 5: the columns differ, and some need more
    // than one byte.
    const int values[] = {i, 2 * i, 250 + i, 3, 1000 + 7 * i, 0, (i * 37) % 300, 5};
    return values[k - 1];
}

MemoryImage& MemoryImage::put(int position, const std::string& data) {
    // Positions start at 1, so 0 is out of range. The data overwrites as many bytes as it has, and
    // the image grows if it runs past the end.
    bytes.replace(static_cast<std::size_t>(position - 1), data.size(), data);
    return *this;
}

std::string TodayReply(const std::string& blocks) {
    // The length is given because a plain literal would end at its zero byte.
    return std::string("\xFF\x00", 2) + blocks + std::string(2, '\x00');
}

CountFileTest::CountFileTest() {
    Program& c = t.ctx;
    c.settings.DATAPATH = t.home.folder() + "data/";
    c.settings.BACKUPDATAPATH = t.home.folder() + "backup/";
    std::filesystem::create_directories(dataFolder());
    std::filesystem::create_directories(backupFolder());
    c.table.LocationCount = 1;
    Location& l = loc();
    l.LOCATIONCODE = "007";
    l.NAME = "Hall";
    l.PLACE = "Northgate";
    l.CHANNEL1 = "Entrance";
    l.CHANNEL3 = "Shop";
    // setToday and setMemory write through this pointer, so it is made here, before a test can
    // call them.
    ses().connection = std::make_unique<Connection>();
    t.clock.setWall({2026, 12, 18, 10, 0, 0, 0, 6});
}

void CountFileTest::setToday(const std::string& reply, const std::string& start, int intervals, int minutes) {
    ses().connection->ReceiveBuffer = reply;
    ses().TodayStart = start;
    ses().TodayIntervals = static_cast<std::int16_t>(intervals);
    ses().TodayIntervalMinutes = static_cast<std::int16_t>(minutes);
}

void CountFileTest::setMemory(const std::string& image, int pointer) {
    ses().connection->MemoryText = image;
    ses().scan.TodayPointer = pointer;
    // The scan starts at the pointer itself; a test that needs another start must change it after
    // this call.
    ses().scan.ScanStart = pointer;
    ses().scan.ScanBeforePointer = false;
}

namespace {

TodayData TodayDataOf(const LocationSession& ses) {
    return {BytesOf(ses.connection->ReceiveBuffer), ses.TodayStart, ses.TodayIntervals, ses.TodayIntervalMinutes};
}

ImageBytes MemoryOf(const LocationSession& ses) { return BytesOf(ses.connection->MemoryText); }

}  // namespace

// Totals add up over all runs of a test and a failed save stays set, while recordDay keeps the
// last day a result had. A test that runs two writers therefore sees their sum.
int CountFileTest::taken(const WriterResult& result) {
    ReportWriterResult(ctx(), 1, result);
    for (std::size_t c = 0; c < totals.size(); ++c) totals[c] += result.totals[c];
    if (result.day) recordDay = result.day;
    saveFailed = saveFailed || result.saveFailed;
    return result.code;
}

int CountFileTest::dayFileToday() { return taken(WriteDayFileToday(TodayDataOf(ses()), loc(), WriterSetupOf(ctx()))); }

int CountFileTest::maFileToday() { return taken(WriteMaFileToday(TodayDataOf(ses()), loc(), WriterSetupOf(ctx()))); }

int CountFileTest::fromMemory(MemoryWriter writer) {
    HeldSaves held;
    // The writer puts its files in held, and they are saved by the commit below. The commit's
    // result is taken as well, so a failed save shows in saveFailed, but the code returned is the
    // writer's own.
    const int code = taken(writer(MemoryOf(ses()), ses().scan, loc(), WriterSetupOf(ctx()), held));
    taken(HeldCountFilesResult(held.commit(*ctx().platform.files)));
    return code;
}

int CountFileTest::dayFileFromMemory() { return fromMemory(WriteDayFileFromMemory); }

int CountFileTest::maFileFromMemory() { return fromMemory(WriteMaFileFromMemory); }

void CountFileTest::setPcDate(int year, int month, int day) { t.clock.setWall({year, month, day, 10, 0, 0, 0, 3}); }

std::string CountFileTest::golden(const std::string& name) {
    return ReadFile(std::filesystem::path(TELLARIS_TEST_DATA) / "datafiles" / name);
}

}  // namespace tellaris::test
