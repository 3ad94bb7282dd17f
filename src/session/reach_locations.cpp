#include "session/reach_locations.h"

#include <algorithm>
#include <chrono>

#include "core/text.h"
#include "session/link.h"

namespace tellaris {

namespace {

// A reply of the right length whose check byte is wrong is asked again this many times.
constexpr int DamagedRetries = 3;

enum class Stage { Waiting, Connecting, AskCode, WaitCode, AskClock, WaitClock, Done };

struct Probe {
    ReachOutcome out;
    Stage stage = Stage::Waiting;
    int socket = -1;
    double deadline = 0;
    int retries = 0;
};

// Minutes since 1970 of a calendar moment; nothing when it is no date.
std::optional<long long> MinutesOf(int year, int month, int day, int hour, int minute) {
    using namespace std::chrono;
    const year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                              std::chrono::day(static_cast<unsigned>(day))};
    if (!date.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59) return std::nullopt;
    return static_cast<long long>(sys_days(date).time_since_epoch().count()) * 1440 + hour * 60 + minute;
}

// Byte k of a reply, counted from 1 as the protocol counts them.
int ReplyByte(const std::string& reply, std::size_t k) { return static_cast<unsigned char>(reply.at(k - 1)); }

bool SameCode(const std::string& configured, int reported, const std::string& shown) {
    const bool digits = !configured.empty() && configured.size() <= 9 &&
                        configured.find_first_not_of("0123456789") == std::string::npos;
    return digits ? std::stol(configured) == reported : configured == shown;
}

// Why a location cannot be called; empty when its IP number and port can be.
std::string AddressFault(const std::string& ip, const std::string& portText, std::optional<long long> port) {
    const bool portOk = port && *port >= 1 && *port <= 65535;
    const std::string badPort = "PORTNUMBER '" + portText + "' is not a port 1 to 65535";
    if (ip.empty()) {
        if (portText.empty()) return "no IP number and no port to call";
        return portOk ? "no IP number to call" : "no IP number to call, and " + badPort;
    }
    if (portText.empty()) return "no port to call";
    return portOk ? "" : badPort;
}

class Reacher {
public:
    Reacher(AppContext& ctx, const std::vector<int>& locations) : ctx_(ctx) {
        for (int j : locations) {
            Probe probe;
            probe.out.location = j;
            probes_.push_back(probe);
        }
    }

    std::vector<ReachOutcome> run() {
        SizeSocketTables(ctx_);
        CreateSockets(ctx_);
        slots_ = std::min<int>(std::max<int>(ctx_.settings.MAXCONNECTIONS, 1), static_cast<int>(ctx_.Ws.size()));
        busy_.assign(static_cast<std::size_t>(slots_), false);
        while (std::any_of(probes_.begin(), probes_.end(), [](const Probe& p) { return p.stage != Stage::Done; })) {
            admit();
            for (Probe& probe : probes_) {
                if (probe.stage != Stage::Waiting && probe.stage != Stage::Done) step(probe);
            }
            if (ctx_.platform.events) ctx_.platform.events->processEvents();
            ctx_.platform.clock->sleepMs(1);
        }
        CloseAllSockets(ctx_);
        std::vector<ReachOutcome> outcomes;
        for (const Probe& probe : probes_) outcomes.push_back(probe.out);
        return outcomes;
    }

private:
    double now() const { return ctx_.platform.clock->runSeconds(); }
    std::string within() const { return " within " + std::to_string(ctx_.settings.RXTIMEOUT) + " s"; }

    int freeSocket() const {
        for (int i = 0; i < slots_; ++i) {
            if (!busy_[static_cast<std::size_t>(i)] && ctx_.Ws[static_cast<std::size_t>(i)]->state() == Socket::StateClosed) return i;
        }
        return -1;
    }

    void admit() {
        for (Probe& probe : probes_) {
            if (probe.stage != Stage::Waiting) continue;
            const Location& loc = ctx_.table.location(probe.out.location);
            const auto port = ParseWholeNumber(loc.PORTNUMBER);
            if (const std::string fault = AddressFault(loc.IPNUMBER, loc.PORTNUMBER, port); !fault.empty()) {
                probe.stage = Stage::Done;
                probe.out.failure = fault;
                continue;
            }
            const int socket = freeSocket();
            if (socket < 0) return;
            probe.out.called = true;
            busy_[static_cast<std::size_t>(socket)] = true;
            probe.socket = socket;
            probe.stage = Stage::Connecting;
            probe.deadline = now() + ctx_.settings.RXTIMEOUT;
            ctx_.Ws[static_cast<std::size_t>(socket)]->connectTo(loc.IPNUMBER, static_cast<int>(*port));
        }
    }

    void finish(Probe& probe, const std::string& failure) {
        probe.out.failure = failure;
        probe.stage = Stage::Done;
        Socket& socket = *ctx_.Ws[static_cast<std::size_t>(probe.socket)];
        if (socket.state() != Socket::StateClosed) socket.close();
        busy_[static_cast<std::size_t>(probe.socket)] = false;
    }

    void ask(Probe& probe, int command, int D5, int D4, int D3, int D2, int D1, int D0, Stage next) {
        if (!SendCommand(ctx_, command, D5, D4, D3, D2, D1, D0, probe.socket)) {
            finish(probe, "the connection broke off");
            return;
        }
        probe.stage = next;
        probe.deadline = now() + ctx_.settings.RXTIMEOUT;
    }

    // The reply once it has its full length and passes the check; asks again while it comes damaged.
    const std::string* reply(Probe& probe, std::size_t length, Stage askAgain, const std::string& what) {
        const std::string& bytes = ctx_.ReceiveBuffer[static_cast<std::size_t>(probe.socket)];
        if (bytes.size() < length) {
            if (now() >= probe.deadline) finish(probe, "no " + what + within());
            return nullptr;
        }
        if (bytes.size() == length && static_cast<unsigned char>(bytes[0]) == 0xFF &&
            ValidateCheck(ctx_, bytes, probe.out.location)) {
            probe.retries = 0;
            return &bytes;
        }
        if (probe.retries < DamagedRetries) {
            ++probe.retries;
            probe.stage = askAgain;
        } else {
            finish(probe, "the " + what + " replies stayed damaged");
        }
        return nullptr;
    }

    void step(Probe& probe) {
        Socket& socket = *ctx_.Ws[static_cast<std::size_t>(probe.socket)];
        if (probe.stage != Stage::Connecting && socket.state() != Socket::StateConnected) {
            finish(probe, "the connection broke off");
            return;
        }
        switch (probe.stage) {
            case Stage::Connecting:
                if (socket.state() == Socket::StateConnected) {
                    probe.stage = Stage::AskCode;
                } else if (socket.state() == Socket::StateError) {
                    finish(probe, "no connection: refused or broken off");
                } else if (now() >= probe.deadline) {
                    finish(probe, "no connection" + within());
                }
                return;
            case Stage::AskCode:
                ask(probe, Command::ReadMemory, 0, 0, 4, 0, 3, 0, Stage::WaitCode);
                return;
            case Stage::WaitCode:
                if (const std::string* bytes = reply(probe, 5, Stage::AskCode, "location code")) {
                    const int code = 256 * ReplyByte(*bytes, 3) + ReplyByte(*bytes, 4);
                    std::string text = std::to_string(code);
                    if (text.size() < 3) text.insert(0, 3 - text.size(), '0');
                    probe.out.code = text;
                    probe.out.codeMatches = SameCode(ctx_.table.location(probe.out.location).LOCATIONCODE, code, text);
                    probe.stage = Stage::AskClock;
                }
                return;
            case Stage::AskClock:
                ask(probe, Command::ReadClock, 0, 0, 0, 0, 0, 0, Stage::WaitClock);
                return;
            case Stage::WaitClock:
                if (const std::string* bytes = reply(probe, 9, Stage::AskClock, "clock")) {
                    readClock(probe, *bytes);
                    finish(probe, "");
                }
                return;
            case Stage::Waiting:
            case Stage::Done:
                return;
        }
    }

    // Bytes 3 hour, 4 minute, 5 year in the century, 6 month, 7 day.
    void readClock(Probe& probe, const std::string& bytes) {
        const auto byte = [&](std::size_t k) { return ReplyByte(bytes, k); };
        probe.out.answered = true;
        probe.out.clock = TwoDigits(byte(7)) + "-" + TwoDigits(byte(6)) + "-20" + TwoDigits(byte(5)) + "  " +
                          TwoDigits(byte(3)) + ":" + TwoDigits(byte(4));
        const LocalDateTime pc = ctx_.platform.clock->now();
        const auto logger = MinutesOf(2000 + byte(5), byte(6), byte(7), byte(3), byte(4));
        const auto computer = MinutesOf(pc.year, pc.month, pc.day, pc.hour, pc.minute);
        if (logger && computer) probe.out.clockAheadMinutes = *logger - *computer;
    }

    AppContext& ctx_;
    std::vector<Probe> probes_;
    std::vector<bool> busy_;
    int slots_ = 0;
};

}  // namespace

std::vector<ReachOutcome> ReachLocations(AppContext& ctx, const std::vector<int>& locations) {
    return Reacher(ctx, locations).run();
}

}  // namespace tellaris
