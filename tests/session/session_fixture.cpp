/*
 * Sets up a run against fake loggers and fills their memory with day records. The constructor
 * wires the fakes into the program, addLocation adds a table row with its logger, and StoreDays
 * then overwrites the memory size addLocation wrote. Tests prepare all this before calling run,
 * which makes the sockets and starts at once. The row number ties the parts together: location
 * code 100 + row, port 5000 + row.
 */
#include "session_fixture.h"

#include <filesystem>

#include "session/link.h"
#include "session/run_loop.h"

namespace tellaris::test {

// Damaged and NotFF change a byte in place, so the reply must not be empty; Silence and
// OneByteMore change its length.
std::string WithFault(const std::string& reply, Fault fault) {
    std::string r = reply;
    switch (fault) {
        case Fault::Silence: return {};
        case Fault::Damaged: r.back() = static_cast<char>(r.back() ^ 0x01); return r;
        case Fault::NotFF: r[0] = '\x00'; return r;
        case Fault::OneByteMore: return r + '\x00';
    }
    return r;
}

// The hooks capture this, so a harness must stay where it was built. A test that replaces
// events.hook has to pump the sockets itself.
SessionHarness::SessionHarness() {
    ctx.platform.sockets = &sockets;
    t.events.hook = [this] { sockets.pump(); };
    t.events.pending = [this] { return sockets.pending(); };
    ctx.settings.RXTIMEOUT = 2;
    ctx.settings.MAXCONNECTIONS = 5;
    ctx.settings.REDIAL = 1;
    ctx.settings.DATAPATH = t.home.folder() + "data/";
    ctx.settings.BACKUPDATAPATH = t.home.folder() + "backup/";
    ctx.settings.SwitchA = true;
    std::filesystem::create_directories(ctx.settings.DATAPATH);
}

FakeLogger& SessionHarness::addLocation(const std::string& name) {
    const int row = ctx.list.addRow(name);
    ctx.table.LocationCount = static_cast<std::int16_t>(row);
    Location& loc = ctx.table.location(row);
    loc.NAME = name;
    loc.LOCATIONCODE = std::to_string(100 + row);
    loc.IPNUMBER = "127.0.0.1";
    loc.PORTNUMBER = std::to_string(5000 + row);
    ctx.list.setChecked(row, true);
    std::filesystem::create_directories(ctx.settings.BACKUPDATAPATH + loc.LOCATIONCODE);
    FakeLogger& lg = sockets.logger("127.0.0.1", 5000 + row);
    lg.setWord(3, 100 + row);  // location code
    lg.setWord(5, 1000);       // memory size
    return lg;
}

FakeLogger& SessionHarness::logger(int row) { return sockets.logger("127.0.0.1", 5000 + row); }

void SessionHarness::prepare() { CreateSockets(ctx); }

void SessionHarness::run() {
    prepare();
    StartConnect(ctx);
}

// Counts occurrences, not lines: text found twice in one line counts twice.
int SessionHarness::logCount(const std::string& text) const {
    const std::string all = log();
    int n = 0;
    for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
    return n;
}

// The header's count is cut down to whole intervals, but a day ending at 23:59 gets one block more
// than it says: at 60 minutes, 1439 / 60 gives 23, and the record holds 24 blocks, 10 + 24 * 16 =
// 394 bytes.
std::string DayRecord(int year, int month, int day, int startHour, int startMinute, int endHour, int endMinute,
                      int intervalMinutes, int value) {
    const int span = endHour * 60 + endMinute - (startHour * 60 + startMinute);
    const int count = span / intervalMinutes;
    const int intervals = count + ((endHour == 23 && endMinute == 59) ? 1 : 0);
    std::string record;
    for (int b : {year, month, day, startHour, startMinute, endHour, endMinute, count % 256, intervalMinutes,
                  count > 255 ? 16 : 0})
        record += static_cast<char>(b);
    for (int i = 0; i < intervals * 8; ++i) {
        record += static_cast<char>(value / 256);
        record += static_cast<char>(value % 256);
    }
    return record;
}

void SetTodayCounts(FakeLogger& logger, int endHour, int endMinute, int intervalMinutes, int value) {
    const std::string record = DayRecord(logger.clock.year % 100, logger.clock.month, logger.clock.day, 0, 0, endHour,
                                         endMinute, intervalMinutes, value);
    logger.todayHeader = record.substr(0, 10);
    // Until 10:00 at 15 minutes, n is 40 and the data 16 * 40 + 17 = 657 bytes. For a full day the
    // 17 extra bytes take in the uncounted last block.
    const int n = static_cast<unsigned char>(record[7]) + (static_cast<unsigned char>(record[9]) > 15 ? 256 : 0);
    logger.todayData = record.substr(10);
    logger.todayData.resize(16 * static_cast<std::size_t>(n) + 17, '\0');
}

// Records of 394 and 170 bytes lie at 16 and 410, so the pointer word is 411 and the size 580 +
// 100 = 680.
void StoreDays(FakeLogger& logger, const std::vector<std::string>& records) {
    int address = 16;
    int last = address;
    for (const std::string& r : records) {
        last = address;
        logger.store(address, r);
        address += static_cast<int>(r.size());
    }
    logger.setWord(0, last + 1);  // a reader position: address + 1
    logger.setWord(5, address + 100);
}

// Needs at least two records, else at() throws, and a memSize no smaller than their total, else
// start wraps round.
void StoreDaysWrapped(FakeLogger& logger, const std::vector<std::string>& records, int memSize) {
    std::size_t total = 0;
    for (const std::string& r : records) total += r.size();
    const std::string& crossing = records.at(records.size() - 2);
    // A record of 394 bytes has 24 blocks and is cut after 12 of them, at byte 202.
    const std::size_t cut = 10 + 16 * ((crossing.size() - 10) / 16 / 2);  // at a block boundary
    std::string all;
    for (const std::string& r : records) all += r;
    // Everything up to the cut lies at the end of the memory, the rest from address 0.
    const std::size_t upToCut = total - records.back().size() - crossing.size() + cut;
    const std::size_t start = static_cast<std::size_t>(memSize) - upToCut;
    // Read before the stores, because the part written from address 0 overwrites the location
    // code.
    const int code = logger.memory[3] * 256 + logger.memory[4];
    logger.store(static_cast<int>(start), all.substr(0, upToCut));
    logger.store(0, all.substr(upToCut));
    logger.setWord(0, static_cast<int>(total - upToCut - records.back().size()) + 1);
    logger.setWord(3, code);
    logger.setWord(5, memSize);
}

}  // namespace tellaris::test
