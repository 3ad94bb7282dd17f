/*
 * Simulates one logger: the constructor makes its day records, memory image and clock, and
 * answer() turns a command into timed reply pieces. The stuck date and the today-size faults are
 * worked in while a reply is built; deliver() then adds the damaged check byte, surplus byte,
 * delay and splitting. The clock is kept as a base and the moment it was set, and SetClock
 * replaces the two together.
 */
#include "sim_logger.h"

#include <algorithm>

#include "simulated_counts.h"

namespace tellaris::sim {

namespace {

constexpr std::int64_t SecondsPerDay = 86400;

// C++ division rounds toward zero; this rounds down, so second -1 falls on day -1 and not on day
// 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0); }

}  // namespace

SimLogger::SimLogger(const LoggerConfig& config, double startSeconds) : config_(config) {
    const int interval = config.intervalMinutes;
    const std::int64_t todayNumber = DayNumber(config.date);
    std::vector<std::string> records;
    for (int back = config.days - 1; back >= 1; --back) {
        const SimDate date = DateOfDayNumber(todayNumber - back);
        records.push_back(EncodeDayRecord(SimulatedDay(config.seed, config.number, date, interval, FullDayEnd)));
    }
    // Today ends with the last complete interval: 12:20 is minute 740, and 740 / 15 * 15 = 735, or
    // 12:15.
    const int todayEnd = config.fullToday ? FullDayEnd : config.minuteOfDay / interval * interval;
    // Kept beside the image, since the today replies are built from it even when the record did
    // not fit into memory.
    today_ = SimulatedDay(config.seed, config.number, config.date, interval, todayEnd);
    records.push_back(EncodeDayRecord(today_));
    image_ = BuildMemoryImage(records, config.memSize, config.code, config.wrap);

    clockBase_ = todayNumber * SecondsPerDay + std::int64_t{config.minuteOfDay} * 60;
    clockSetAt_ = startSeconds;
}

std::int64_t SimLogger::clockSeconds(double nowSeconds) const {
    return clockBase_ + static_cast<std::int64_t>(std::max(0.0, nowSeconds - clockSetAt_));
}

std::string SimLogger::clockReply(double nowSeconds) const {
    const std::int64_t t = clockSeconds(nowSeconds);
    const std::int64_t dayNumber = FloorDiv(t, SecondsPerDay);
    const std::int64_t second = t - dayNumber * SecondsPerDay;
    // A stuck date also decides the weekday, while the time of day runs on.
    const SimDate date = config_.faults.stuckDate ? *config_.faults.stuckDate : DateOfDayNumber(dayNumber);
    const std::string data = {static_cast<char>(second / 3600),   static_cast<char>(second / 60 % 60),
                              static_cast<char>(date.year % 100), static_cast<char>(date.month),
                              static_cast<char>(date.day),        static_cast<char>(Weekday(date))};
    return ReplyFrame(LoggerCommand::ReadClock, data);
}

int SimLogger::todayReplyCount() const {
    if (config_.faults.todayCount) return *config_.faults.todayCount;
    return HeaderCount(today_.startMinute, today_.endMinute, today_.intervalMinutes);
}

std::string SimLogger::todaySizeReply() const {
    std::string header = EncodeDayHeader(today_);
    if (config_.faults.todayCount) {
        const int n = *config_.faults.todayCount;
        // The count is spread over two bytes: 288 puts 32 in byte 7 and 16 in byte 9.
        header[7] = static_cast<char>(n & 0xFF);
        header[9] = static_cast<char>(n >= 256 ? 16 : 0);
    }
    if (config_.faults.todayIntervalZero) header[8] = 0;
    return ReplyFrame(LoggerCommand::ReadTodaySize, header);
}

std::string SimLogger::todayDataReply() const {
    // The length follows the count announced by the today-size reply, even a false one: 48 gives
    // 16 * 48 + 17 = 785 data bytes, and the blocks are cut or filled with zeros to match.
    const std::size_t length = 16 * static_cast<std::size_t>(std::max(todayReplyCount(), 0)) + 17;
    std::string data = EncodeIntervalBlocks(today_);
    data.resize(length, '\0');
    return ReplyFrame(LoggerCommand::ReadTodayData, data);
}

std::vector<ReplyPiece> SimLogger::deliver(const CommandFrame& command, std::string reply) {
    const LoggerFaults& f = config_.faults;
    // The check byte is damaged while it is still last; once the surplus byte is added, back()
    // would be that byte.
    if (f.damageCheck.count(command.cmd) && reply.size() > 1 &&
        (f.damageTimes == 0 || damaged_[command.cmd] < f.damageTimes)) {
        reply.back() = static_cast<char>(reply.back() ^ 0x5A);
        ++damaged_[command.cmd];
    }
    // Not 0: a zero behind a sound frame would itself pass the check rule as a longer frame.
    if (f.surplusByte) reply.push_back(static_cast<char>(SurplusByte));

    // At most one piece per byte, so none is empty; this needs a non-empty reply, which answer()
    // ensures. Ten bytes in 3 pieces end at 3, 6 and 10.
    const std::size_t pieces =
        std::clamp<std::size_t>(static_cast<std::size_t>(std::max(f.splitPieces, 1)), 1, reply.size());
    std::vector<ReplyPiece> out;
    std::size_t from = 0;
    for (std::size_t i = 0; i < pieces; ++i) {
        const std::size_t to = reply.size() * (i + 1) / pieces;
        out.push_back({f.delayMs + static_cast<int>(i) * f.splitGapMs, reply.substr(from, to - from)});
        from = to;
    }
    return out;
}

Response SimLogger::answer(const CommandFrame& command, double nowSeconds) {
    const LoggerFaults& f = config_.faults;
    // Counted before anything else, so silent and rejected commands count towards closeAfterTimes
    // too. The test for equality closes the connection at the K-th arrival and not at later ones.
    const int arrivals = ++received_[command.cmd];
    Response response;
    response.closeAfter = f.closeAfter != 0 && f.closeAfter == command.cmd && arrivals == f.closeAfterTimes;

    std::string reply;
    switch (command.cmd) {
        case LoggerCommand::SetClock: {
            const int hour = command.D5(), minute = command.D4(), yy = command.D3();
            const int month = command.D2(), day = command.D1();
            if (hour > 23 || minute > 59 || yy > 99 || !ValidDate(2000 + yy, month, day)) break;
            clockBase_ =
                DayNumber(SimDate{2000 + yy, month, day}) * SecondsPerDay + std::int64_t{hour} * 3600 + minute * 60LL;
            clockSetAt_ = nowSeconds;
            if (!f.noAck) reply.assign(1, static_cast<char>(AcknowledgeByte));
            break;
        }
        case LoggerCommand::ReadClock: reply = clockReply(nowSeconds); break;
        case LoggerCommand::ReadMemory: {
            // Low byte first, unlike the registers in memory: D1 = 7 and D0 = 1 give address 263.
            const long start = command.D1() + 256L * command.D0();
            const long end = command.D3() + 256L * command.D2();
            if (end >= start) reply = ReplyFrame(LoggerCommand::ReadMemory, image_.read(start, end));
            break;
        }
        case LoggerCommand::ReadTodaySize: reply = todaySizeReply(); break;
        case LoggerCommand::ReadTodayData: reply = todayDataReply(); break;
        default: break;
    }
    // Silence is applied after the switch, so a silent SetClock still sets the clock.
    if (!reply.empty() && !f.silent.count(command.cmd)) response.pieces = deliver(command, std::move(reply));
    return response;
}

}  // namespace tellaris::sim
