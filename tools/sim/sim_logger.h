#pragma once

#include <map>
#include <string>
#include <vector>

#include "day_record.h"
#include "logger_config.h"
#include "logger_frames.h"
#include "memory_image.h"

namespace tellaris::sim {

namespace LoggerCommand {
constexpr int SetClock = 1;
constexpr int ReadClock = 2;
constexpr int ReadMemory = 3;
constexpr int ReadTodayData = 6;
constexpr int ReadTodaySize = 11;
}  // namespace LoggerCommand

constexpr unsigned char AcknowledgeByte = 6;
constexpr unsigned char SurplusByte = 0xAA;

// A piece of a reply, to be sent atMs after the command arrived.
struct ReplyPiece {
    int atMs = 0;
    std::string bytes;
};

struct Response {
    std::vector<ReplyPiece> pieces;  // empty: no answer
    bool closeAfter = false;         // close the connection once the pieces are out
};

// One simulated logger: its memory, its clock and its faults. The run clock (seconds) is passed in,
// so that the logger's behaviour can be tested without waiting.
class SimLogger {
public:
    SimLogger(const LoggerConfig& config, double startSeconds);

    Response answer(const CommandFrame& command, double nowSeconds);

    const LoggerConfig& config() const { return config_; }
    const MemoryImage& image() const { return image_; }
    const DayRecord& today() const { return today_; }
    // The logger's clock as seconds since 1970-01-01 00:00 of its own calendar.
    std::int64_t clockSeconds(double nowSeconds) const;

    // The reply bytes, before faults.
    std::string clockReply(double nowSeconds) const;
    std::string todaySizeReply() const;
    std::string todayDataReply() const;

private:
    int todayReplyCount() const;
    std::vector<ReplyPiece> deliver(const CommandFrame& command, std::string reply);

    LoggerConfig config_;
    DayRecord today_;
    MemoryImage image_;
    std::int64_t clockBase_ = 0;  // the logger's clock at clockSetAt_
    double clockSetAt_ = 0;
    std::map<int, int> received_;  // arrivals per command
    std::map<int, int> damaged_;   // damaged replies per command
};

}  // namespace tellaris::sim
