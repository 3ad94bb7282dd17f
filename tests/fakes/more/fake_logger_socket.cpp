/*
 * Plays a logger behind a socket in memory, with time advancing only when a test pumps. A send
 * computes the logger's whole answer at once and parks it in the socket's outbox; a later pump
 * moves it to the inbox and raises the arrival handler, which can then take it. Connecting is
 * split the same way: the request only marks the socket, and the next pump looks up the logger and
 * settles the outcome. The factory owns the loggers but keeps plain pointers to the sockets it
 * hands out, so those must stay alive while it is pumped or queried.
 */
#include "fakes/more/fake_logger_socket.h"

#include <algorithm>
#include <stdexcept>

namespace tellaris::test {

namespace {

std::string Key(const std::string& host, int port) { return host + ":" + std::to_string(port); }

// Bytes from 0x80 up stay positive through the cast, and a frame too short to hold index i throws
// std::out_of_range instead of reading past the end.
unsigned char At(const std::string& frame, std::size_t i) { return static_cast<unsigned char>(frame.at(i)); }

}  // namespace

std::string ReplyFrame(const std::string& data) {
    std::string reply = std::string(1, '\xFF') + '\0' + data;
    unsigned char check = 0;
    // The check starts at index 1, so the leading 0xFF is left out. For data 01 02 the XOR is
    // 00^01^02 = 03, and 03^8D gives a check byte of 8E; empty data gives FF 00 8D.
    for (std::size_t i = 1; i < reply.size(); ++i) check ^= static_cast<unsigned char>(reply[i]);
    reply += static_cast<char>(check ^ 0x8D);
    return reply;
}

void FakeLogger::setWord(int address, int value) {
    // The high byte goes first: 300 is stored as 1, then 44. The last usable address is 65534,
    // since a word at 65535 makes the second at() throw.
    memory.at(address) = static_cast<unsigned char>(value / 256);
    memory.at(address + 1) = static_cast<unsigned char>(value % 256);
}

void FakeLogger::store(int address, const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) memory.at(address + i) = static_cast<unsigned char>(bytes[i]);
}

int FakeLogger::count(int command) const {
    const auto it = commandCount.find(command);
    return it == commandCount.end() ? 0 : it->second;
}

// The frame is recorded and its command, the byte at index 2, is counted before a script runs, so
// a script's first call sees n = 1. Scripted commands leave the model's clock untouched unless the
// script changes it.
std::string FakeLogger::answer(const std::string& frame) {
    frames.push_back(frame);
    const int command = At(frame, 2);
    const int n = ++commandCount[command];
    if (const auto it = script.find(command); it != script.end()) return it->second(frame, n);
    return modelAnswer(frame);
}

std::string FakeLogger::modelAnswer(const std::string& frame) {
    switch (At(frame, 2)) {
        case 1:  // SetClock: hour, minute, year, month, day, weekday
            if (!acknowledgesSetClock) return {};
            clock.hour = At(frame, 3);
            clock.minute = At(frame, 4);
            clock.year = 2000 + At(frame, 5);
            clock.month = At(frame, 6);
            clock.day = At(frame, 7);
            // The acknowledgement is one bare byte, not wrapped by ReplyFrame. The weekday byte of
            // the request is not stored.
            return "\x06";
        case 2: {
            const char data[] = {static_cast<char>(clock.hour),       static_cast<char>(clock.minute),
                                 static_cast<char>(clock.year % 100), static_cast<char>(clock.month),
                                 static_cast<char>(clock.day),        0};
            return ReplyFrame(std::string(data, sizeof data));
        }
        case 3: {
            // Addresses in the request are low byte first, unlike the words setWord stores, and
            // the end comes before the start. Bytes 5 to 8 of 0F 01 00 01 mean end 271 and start
            // 256; both ends are included, so 16 bytes return. An end below the start gives a
            // frame without data.
            const int end = At(frame, 5) + 256 * At(frame, 6);
            const int start = At(frame, 7) + 256 * At(frame, 8);
            std::string data;
            for (int a = start; a <= end; ++a) data += static_cast<char>(memory.at(a));
            return ReplyFrame(data);
        }
        case 6: return ReplyFrame(todayData);
        case 11: return ReplyFrame(todayHeader);
        default: return {};
    }
}

void FakeLoggerSocket::connectTo(const std::string& toHost, int toPort) {
    // The fault is thrown before any member changes, so a failed call is not counted in connects.
    // An unknown address is no fault here: it becomes StateError at the next pump.
    if (const FakeLogger* lg = owner_.find(toHost, toPort); lg && !lg->connectFault.empty())
        throw std::runtime_error(lg->connectFault);
    host = toHost;
    port = toPort;
    ++connects;
    logger_ = nullptr;
    state_ = StateConnecting;
}

bool FakeLoggerSocket::send(const std::string& bytes) {
    if (state_ != StateConnected || !logger_) return false;
    outbox_ += logger_->answer(bytes);
    const int command = At(bytes, 2);
    // answer has already counted this frame, so the comparison is with the call just made. The
    // drop is only noted here, because the reply still has to arrive first.
    if (logger_->dropAfter == command && logger_->count(command) == logger_->dropAfterCall) dropPending_ = true;
    return true;
}

std::string FakeLoggerSocket::takeReceived() {
    std::string taken;
    taken.swap(inbox_);
    return taken;
}

void FakeLoggerSocket::close() {
    state_ = StateClosed;
    logger_ = nullptr;
    dropPending_ = false;
    outbox_.clear();
    inbox_.clear();
}

void FakeLoggerSocket::pump() {
    if (state_ == StateConnecting) {
        FakeLogger* logger = owner_.find(host, port);
        if (logger && logger->acceptsConnections) {
            logger_ = logger;
            state_ = StateConnected;
            // The state is set first so that connectedNow includes this socket in the peak.
            owner_.mostConnected = std::max(owner_.mostConnected, owner_.connectedNow());
        } else {
            state_ = StateError;
        }
        return;
    }
    if (outbox_.empty() || state_ != StateConnected) return;
    // With chunk 4 a 10-byte reply arrives over three pumps as 4, 4 and 2 bytes, and the handler
    // runs after each.
    const std::size_t n = logger_->chunk == 0 ? outbox_.size() : std::min(logger_->chunk, outbox_.size());
    inbox_ += outbox_.substr(0, n);
    // The bytes leave the outbox before the handler runs, because the handler may send again or
    // close the socket.
    outbox_.erase(0, n);
    if (handler_) handler_();
    // Checked after the handler: a close there has cancelled the drop, and a new reply queued
    // there postpones it until the outbox is empty. Bytes already in the inbox can still be taken
    // after the drop.
    if (dropPending_ && outbox_.empty()) {
        dropPending_ = false;
        state_ = StateError;
    }
}

bool FakeLoggerSocket::pending() const {
    return state_ == StateConnecting || (state_ == StateConnected && !outbox_.empty());
}

std::unique_ptr<Socket> FakeLoggerSocketFactory::createSocket() {
    auto socket = std::make_unique<FakeLoggerSocket>(*this);
    sockets.push_back(socket.get());
    return socket;
}

FakeLogger& FakeLoggerSocketFactory::logger(const std::string& host, int port) {
    // The first request for an address creates its logger, while find never does. Each logger has
    // its own allocation, so the returned reference stays valid as more are added.
    auto& slot = loggers_[Key(host, port)];
    if (!slot) slot = std::make_unique<FakeLogger>();
    return *slot;
}

FakeLogger* FakeLoggerSocketFactory::find(const std::string& host, int port) {
    const auto it = loggers_.find(Key(host, port));
    return it == loggers_.end() ? nullptr : it->second.get();
}

void FakeLoggerSocketFactory::pump() {
    // The data-arrival handler lets events run itself; one delivery at a time is enough.
    if (pumping_) return;
    pumping_ = true;
    for (FakeLoggerSocket* socket : sockets) socket->pump();
    pumping_ = false;
}

bool FakeLoggerSocketFactory::pending() const {
    return std::any_of(sockets.begin(), sockets.end(), [](const FakeLoggerSocket* s) { return s->pending(); });
}

int FakeLoggerSocketFactory::connectedNow() const {
    return static_cast<int>(std::count_if(sockets.begin(), sockets.end(), [](const FakeLoggerSocket* s) {
        return s->state() == Socket::StateConnected;
    }));
}

}  // namespace tellaris::test
