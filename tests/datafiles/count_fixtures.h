#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/calendar_day.h"
#include "datafiles/count_writers.h"
#include "session/program.h"
#include "fakes/fake_platform.h"

namespace tellaris::test {

// The fields of a day record header, in byte order.
struct Header {
    int year = 12, month = 5, day = 8;
    int startHour = 0, startMinute = 0, endHour = 23, endMinute = 59;
    int countLow = 95, interval = 15, flags = 0;
};

// A full day of 15-minute intervals on the given date: 00:00 to 23:59, L = 95, N = 96.
Header FullDay(int year, int month, int day);

// The ten header bytes.
std::string HeaderBytes(const Header& h);

// One interval block: eight big-endian 16-bit counters.
std::string Block(const std::array<int, 8>& counters);

// The counter value of interval i (1-based) and counter k (1..8).
using CounterRule = std::function<int(int i, int k)>;

// n interval blocks by the rule.
std::string Blocks(int n, const CounterRule& rule);

// A day record: header and its N = L (+1 for a 23:59 end) blocks.
std::string DayRecord(const Header& h, const CounterRule& rule);

// The counts of the worked example: they cross 255 so that a wrong byte base shows.
int ExampleCounter(int i, int k);

// A memory image of size bytes, addressed by reader position (position p is byte p - 1).
class MemoryImage {
public:
    explicit MemoryImage(std::size_t size, char fill = '\0') : bytes(size, fill) {}
    MemoryImage& put(int position, const std::string& data);
    std::string bytes;
};

// The today-data reply: two head bytes, the blocks, two trailing bytes (16 n + 20 bytes for n + 1 blocks).
std::string TodayReply(const std::string& blocks);

// A context with location 1 on socket 0 (code 007, Hall, Northgate, channels Entrance and Shop), data and
// backup folders in a temporary folder, the PC's date 18-12-2026.
class CountFileTest : public ::testing::Test {
protected:
    CountFileTest();

    Program& ctx() { return t.ctx; }
    Location& loc() { return t.ctx.table.location(1); }
    LocationSession& ses() { return t.ctx.run.session(1); }
    AnalyseReport& analysis() { return t.ctx.report.analysis(1); }

    // Today's reply in the ReceiveBuffer with its session fields.
    void setToday(const std::string& reply, const std::string& start, int intervals, int minutes);
    // The memory image in MemoryText with the pointer as the start of a run of searches.
    void setMemory(const std::string& image, int pointer);
    void setPcDate(int year, int month, int day);

    // The writers as the session steps call them: on the bytes of the location's socket, what they met
    // reported, their totals added to totals and the day of a record kept. They return the code.
    int dayFileToday();
    int maFileToday();
    // A memory writer's call is a step of one day: its copies are saved when it returns.
    int dayFileFromMemory();
    int maFileFromMemory();
    // The save outcome of the writer calls since the last look.
    bool saveFailed = false;
    int taken(const WriterResult& result);
    using MemoryWriter = WriterResult (*)(ImageBytes, ScanState&, const Location&, const WriterSetup&, HeldSaves&);
    int fromMemory(MemoryWriter writer);

    std::string dataFolder() const { return t.home.folder() + "data/"; }
    std::string backupFolder() const { return t.home.folder() + "backup/007/"; }
    std::string log() const { return t.home.read("Quillon.log"); }
    static std::string golden(const std::string& name);

    TestContext t;
    ColumnTotals totals{};
    std::optional<std::chrono::year_month_day> recordDay;
};

}  // namespace tellaris::test
