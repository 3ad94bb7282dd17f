// Whole runs of one or two locations against scripted loggers whose every reply the input chooses:
// the true answer, silence, a damaged check byte, a surplus byte, a cut reply, random bytes, or the
// true frame carrying other data with a valid check. Every run must end, and never through the
// error exit, which no logger reply may reach.
//
// Input: byte 0 options, byte 1 rounds and pacing, bytes 2-3 the length L of the memory image,
// L bytes of memory from address 0, ten bytes of the today-size header, then one script entry per
// command the loggers receive (a mode byte and the bytes that mode takes). When the entries run out
// the loggers answer truly, so that every run ends.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "session/program.h"
#include "fakes/fake_platform.h"
#include "fakes/more/fake_logger_socket.h"
#include "session/link.h"
#include "session/run_loop.h"

namespace {

using namespace tellaris;
using namespace tellaris::test;

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return pos_ >= size_; }
    int byte() { return empty() ? 0 : data_[pos_++]; }
    std::string bytes(std::size_t n) {
        n = std::min(n, size_ - std::min(pos_, size_));
        std::string out(reinterpret_cast<const char*>(data_) + pos_, n);
        pos_ += n;
        return out;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// A true reply frame with its data bytes replaced and its check made to fit again.
std::string WithOtherData(const std::string& frame, Input& in) {
    if (frame.size() < 4) return frame;
    std::string out = frame.substr(0, 2) + in.bytes(frame.size() - 3);
    out.resize(frame.size() - 1, '\0');
    unsigned char check = 0;
    for (std::size_t i = 1; i < out.size(); ++i) check ^= static_cast<unsigned char>(out[i]);
    return out + static_cast<char>(check ^ 0x8D);
}

std::string Scripted(FakeLogger& logger, const std::string& frame, Input& in) {
    std::string reply = logger.modelAnswer(frame);
    if (in.empty()) return reply;
    switch (in.byte() % 8) {
        case 0: return reply;
        case 1: return {};
        case 2:
            if (!reply.empty()) reply.back() = static_cast<char>(reply.back() ^ (in.byte() | 1));
            return reply;
        case 3: return reply + static_cast<char>(in.byte());
        case 4: return reply.substr(0, reply.empty() ? 0 : static_cast<std::size_t>(in.byte()) % reply.size());
        case 5: return in.bytes(static_cast<std::size_t>(in.byte()));
        case 6: return WithOtherData(reply, in);
        default:
            if (!reply.empty()) reply[0] = static_cast<char>(in.byte());
            return reply;
    }
}

void AddLocation(Program& ctx, FakeLoggerSocketFactory& sockets, int options, Input& in) {
    const int row = ctx.list.addRow("Fuzz " + std::to_string(ctx.list.rowCount() + 1));
    ctx.table.LocationCount = static_cast<std::int16_t>(row);
    Location& loc = ctx.table.location(row);
    loc.NAME = "Fuzz";
    loc.LOCATIONCODE = std::to_string(100 + row);
    loc.IPNUMBER = "127.0.0.1";
    loc.PORTNUMBER = std::to_string(5000 + row);
    loc.TIMESYNC = options & 2 ? "1" : "0";
    loc.MAFILE = options & 4 ? "1" : "0";
    loc.CSVFILE = options & 8 ? "1" : "0";
    loc.TODAY = options & 16 ? "1" : "0";
    loc.OVERWRITE = options & 32 ? "0" : "";
    ctx.list.setChecked(row, true);
    std::filesystem::create_directories(ctx.settings.BACKUPDATAPATH + loc.LOCATIONCODE);

    FakeLogger& logger = sockets.logger("127.0.0.1", 5000 + row);
    static constexpr std::size_t Chunks[] = {0, 16, 64, 200};  // bytes handed over per event; 0 whole
    logger.chunk = Chunks[options >> 6];
    for (int command :
         {Command::SetClock, Command::ReadClock, Command::ReadMemory, Command::ReadTodayData, Command::ReadTodaySize}) {
        logger.script[command] = [&logger, &in](const std::string& frame, int) { return Scripted(logger, frame, in); };
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    Input in(data, size);
    const int options = in.byte();
    const int pacing = in.byte();
    const std::size_t memoryLength =
        std::min<std::size_t>(65536, static_cast<std::size_t>(in.byte()) * 256 + in.byte());

    TestContext t;
    Program& ctx = t.ctx;
    FakeLoggerSocketFactory sockets;
    ctx.platform.sockets = &sockets;
    ctx.settings.SwitchA = true;
    ctx.settings.SwitchTDO = options & 1;
    ctx.settings.REDIAL = static_cast<std::uint8_t>(pacing & 3);
    ctx.settings.RXTIMEOUT = 2;
    ctx.settings.MAXCONNECTIONS = 1 + (pacing >> 2 & 1);
    ctx.settings.DATAPATH = t.home.folder() + "data/";
    ctx.settings.BACKUPDATAPATH = t.home.folder() + "backup/";
    std::filesystem::create_directories(ctx.settings.DATAPATH);

    // Two loggers share the memory and the script, so that sockets change hands between sessions.
    const std::string memory = in.bytes(memoryLength);
    const std::string todayHeader = in.bytes(10);
    AddLocation(ctx, sockets, options, in);
    if (pacing & 8) AddLocation(ctx, sockets, options, in);
    for (int row = 1; row <= ctx.table.LocationCount; ++row) {
        FakeLogger& logger = sockets.logger("127.0.0.1", 5000 + row);
        logger.store(0, memory);
        logger.todayHeader = todayHeader;
        logger.todayHeader.resize(10, '\0');
        const int n = static_cast<unsigned char>(logger.todayHeader[7]) +
                      (static_cast<unsigned char>(logger.todayHeader[9]) > 15 ? 256 : 0);
        logger.todayData = memory.substr(0, 16 * static_cast<std::size_t>(n) + 17);
        logger.todayData.resize(16 * static_cast<std::size_t>(n) + 17, '\0');
    }

    // Time moves on whenever the loop lets events run, so that deadlines pass within a bounded number
    // of passes; events let run inside the data-arrival handler do not move it again.
    const double stepSeconds = 0.02 * (1 + (pacing >> 4));
    int depth = 0;
    t.events.hook = [&] {
        if (depth++ == 0) t.clock.advance(stepSeconds);
        sockets.pump();
        --depth;
    };

    StartConnect(ctx);
    // No reply of a logger may end the run for everyone through the error exit.
    if (ctx.run.Running || !ctx.run.ErrorText.empty()) std::abort();
    return 0;
}
