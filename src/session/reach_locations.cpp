/*
 * Calls a list of loggers side by side and reads only their location code and clock. Each location
 * has a probe, a small state machine that a polling loop moves on by at most one stage per pass,
 * so that one slow logger does not hold up the others. A probe borrows a connection from the run's
 * pool when it is admitted and hands it back when it finishes, which makes room for a waiting one.
 */
#include "session/reach_locations.h"

#include <algorithm>
#include <chrono>

#include "core/calendar_day.h"
#include "core/list_cell.h"
#include "core/text.h"
#include "session/link.h"
#include "session/replies.h"
#include "session/retry_limits.h"

namespace tellaris {

namespace {

// Stages follow this order, except that a bad or missing reply leads from WaitCode back to AskCode
// or from WaitClock back to AskClock, and a failure leads straight to Done.
enum class Stage { Waiting, Connecting, AskCode, WaitCode, AskClock, WaitClock, Done };

struct Probe {
    ReachOutcome out;
    Stage stage = Stage::Waiting;
    // Held from admission until finish hands it back.
    std::unique_ptr<Connection> link;
    double deadline = 0;
    // Counts the repeats of one question, whatever their cause; a sound reply sets it back to 0,
    // so the clock starts with its full allowance.
    int retries = 0;
};

// Minutes since 1970 of a calendar moment; nothing when it is no date.
std::optional<long long> MinutesOf(int year, int month, int day, int hour, int minute) {
    using namespace std::chrono;
    const year_month_day date = CalendarDayOf(year, month, day);
    if (!date.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59) return std::nullopt;
    // Whole days become minutes first: 2 January 1970 01:05 gives 1 * 1440 + 60 + 5 = 1505.
    return static_cast<long long>(sys_days(date).time_since_epoch().count()) * 1440 + hour * 60LL + minute;
}

// A configured code of one to nine digits is compared as a number, so "007" matches a reported 7;
// the limit of nine keeps std::stol within a 32-bit long. Any other text must equal the shown code
// exactly.
bool SameCode(const std::string& configured, int reported, const std::string& shown) {
    const bool digits = !configured.empty() && configured.size() <= 9 &&
                        configured.find_first_not_of("0123456789") == std::string::npos;
    return digits ? std::stol(configured) == reported : configured == shown;
}

// Why a location cannot be called; empty when its IP number and port can be.
std::string AddressFault(const std::string& ip, const std::string& portText, std::optional<long long> port) {
    // A port text that gave no number counts as a bad port too.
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
    Reacher(const RunContext& ctx, const std::vector<int>& locations) : ctx_(ctx) {
        for (int j : locations) {
            probes_.emplace_back();
            probes_.back().out.location = j;
        }
    }

    // Blocks until every probe is Done; the outcomes come back in the order in which the locations
    // were given.
    std::vector<ReachOutcome> run() {
        CreateSockets(ctx_);
        // Must follow CreateSockets, since the pool's size is the upper bound: a setting of 8 with
        // a pool of 5 gives 5 slots. A setting below 1 counts as 1.
        slots_ = std::min<int>(std::max<int>(ctx_.settings.MAXCONNECTIONS, 1), ctx_.run.Ws.size());
        while (std::any_of(probes_.begin(), probes_.end(), [](const Probe& p) { return p.stage != Stage::Done; })) {
            admit();
            for (Probe& probe : probes_) {
                // Waiting and Done probes hold no connection, and step uses the link at once.
                if (probe.stage != Stage::Waiting && probe.stage != Stage::Done) step(probe);
            }
            ctx_.platform.events->processEvents();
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

    void admit() {
        for (Probe& probe : probes_) {
            if (probe.stage != Stage::Waiting) continue;
            // A stop ends only the probes still waiting; those already connecting or asking run on
            // to their own end.
            if (ctx_.run.StopRequested) {
                probe.stage = Stage::Done;
                probe.out.failure = "the check was stopped first";
                continue;
            }
            const Location& loc = ctx_.table.location(probe.out.location);
            const auto port = ParseWholeNumber(loc.PORTNUMBER);
            if (const std::string fault = AddressFault(loc.IPNUMBER, loc.PORTNUMBER, port); !fault.empty()) {
                probe.stage = Stage::Done;
                probe.out.failure = fault;
                continue;
            }
            const int socket = ctx_.run.Ws.GetSocketNr(slots_);
            // No connection is free: this probe and those after it stay Waiting and are tried
            // again on the next pass.
            if (socket < 0) return;
            probe.out.called = true;
            probe.link = ctx_.run.Ws.take(socket);
            probe.stage = Stage::Connecting;
            probe.deadline = now() + ctx_.settings.RXTIMEOUT;
            probe.link->socket->connectTo(loc.IPNUMBER, static_cast<int>(*port));
        }
    }

    // The end of every probe that was given a connection; an empty failure means success. Nothing
    // may use the link or its buffer afterwards.
    void finish(Probe& probe, const std::string& failure) {
        probe.out.failure = failure;
        probe.stage = Stage::Done;
        CloseSocket(*probe.link);
        ctx_.run.Ws.giveBack(std::move(probe.link));
    }

    void ask(Probe& probe, int command, int D5, int D4, int D3, int D2, int D1, int D0, Stage next) {
        if (!SendCommand(ctx_, *probe.link, command, D5, D4, D3, D2, D1, D0)) {
            finish(probe, "the connection broke off");
            return;
        }
        probe.stage = next;
        probe.deadline = now() + ctx_.settings.RXTIMEOUT;
    }

    // The reply once it is there and sound. Within the limits of the session step that reads the same
    // reply, a damaged one is asked again, one not beginning with 0xFF waits or is asked again, and so
    // is a reply that did not come by the deadline.
    const std::string* reply(Probe& probe, std::size_t length, const RetryLimit& limit, Stage askAgain,
                             const std::string& what) {
        const std::string& bytes = probe.link->ReceiveBuffer;
        const ReplyState state = ClassifyReply(bytes, length);
        if (state == ReplyState::Sound) {
            probe.retries = 0;
            return &bytes;
        }
        // Both limits used here let a reply with a wrong first byte wait, so it is treated like
        // one still arriving.
        const bool waits = state == ReplyState::Incomplete ||
                           (state == ReplyState::NotFF && limit.notFF == RetryLimit::WaitsForDeadline);
        if (waits && now() < probe.deadline) return nullptr;
        // Past the deadline a waiting reply is charged to noReply: a logger that stays silent is
        // asked for its code four times (one ask and three repeats), but for its clock only once.
        const int allowed = waits ? limit.noReply : state == ReplyState::Damaged ? limit.damaged : limit.notFF;
        if (probe.retries < allowed) {
            ++probe.retries;
            probe.stage = askAgain;
        } else {
            // A wrong first byte that lasted until the deadline is reported as no reply, not as
            // damage.
            probe.out.damaged = !waits;
            finish(probe, waits ? "no " + what + within() : "the " + what + " replies stayed damaged");
        }
        return nullptr;
    }

    void step(Probe& probe) {
        Socket& socket = *probe.link->socket;
        // Connecting is left out because its socket is not connected yet; that stage judges the
        // socket itself.
        if (probe.stage != Stage::Connecting && socket.state() != Socket::StateConnected) {
            finish(probe, "the connection broke off");
            return;
        }
        switch (probe.stage) {
            case Stage::Connecting:
                // Tested before the deadline, so a connection found open at the last moment still
                // counts.
                if (socket.state() == Socket::StateConnected) {
                    probe.stage = Stage::AskCode;
                } else if (socket.state() == Socket::StateError) {
                    finish(probe, "no connection: refused or broken off");
                } else if (now() >= probe.deadline) {
                    finish(probe, "no connection" + within());
                }
                return;
            case Stage::AskCode: ask(probe, Command::ReadMemory, 0, 0, 4, 0, 3, 0, Stage::WaitCode); return;
            case Stage::WaitCode:
                if (const std::string* bytes =
                        reply(probe, 5, RetryLimits::LocationCode, Stage::AskCode, "location code")) {
                    const int code = ReplyWord(*bytes);
                    const std::string text = CellText(Cell::code(code));
                    probe.out.code = text;
                    // A code that differs is only noted; the clock is read all the same.
                    probe.out.codeMatches = SameCode(ctx_.table.location(probe.out.location).LOCATIONCODE, code, text);
                    probe.stage = Stage::AskClock;
                }
                return;
            case Stage::AskClock: ask(probe, Command::ReadClock, 0, 0, 0, 0, 0, 0, Stage::WaitClock); return;
            case Stage::WaitClock:
                if (const std::string* bytes = reply(probe, 9, RetryLimits::Clock, Stage::AskClock, "clock")) {
                    // The clock must be decoded before finish, because the bytes lie in the buffer
                    // of the link that finish gives away.
                    readClock(probe, *bytes);
                    finish(probe, "");
                }
                return;
            case Stage::Waiting:
            case Stage::Done: return;
        }
    }

    void readClock(Probe& probe, const std::string& bytes) {
        const LoggerClock c = DecodeClock(bytes);
        // Set even when the clock bytes make no valid date; then only the difference stays empty.
        probe.out.answered = true;
        probe.out.clock = CellText(Cell::clock(c.day, c.month, c.year, c.hour, c.minute));
        const LocalDateTime pc = ctx_.platform.clock->now();
        const auto logger = MinutesOf(2000 + c.year, c.month, c.day, c.hour, c.minute);
        const auto computer = MinutesOf(pc.year, pc.month, pc.day, pc.hour, pc.minute);
        // Positive when the logger is ahead: 10:05 against 10:02 on the PC gives 3, the reverse
        // gives -3.
        if (logger && computer) probe.out.clockAheadMinutes = *logger - *computer;
    }

    const RunContext ctx_;
    std::vector<Probe> probes_;
    int slots_ = 0;
};

}  // namespace

std::vector<ReachOutcome> ReachLocations(const RunContext& ctx, const std::vector<int>& locations) {
    return Reacher(ctx, locations).run();
}

}  // namespace tellaris
