#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/socket.h"

namespace tellaris::test {

// The reply frame of a logger: 0xFF, a byte that is not read, the data, the check byte.
std::string ReplyFrame(const std::string& data);

// A logger as a test scripts it: its memory, clock and counts of today, and faults per command.
struct FakeLogger {
    std::vector<unsigned char> memory = std::vector<unsigned char>(65536, 0);
    LocalDateTime clock{2026, 12, 18, 10, 0, 0, 0, 6};
    std::string todayHeader;  // the ten header bytes of the today-size reply
    std::string todayData;    // data bytes of the today-data reply (its interval blocks first)
    bool acceptsConnections = true;
    bool acknowledgesSetClock = true;
    // Not empty: connecting to it throws this text, a fault no step foresees, so the run takes its error exit.
    std::string connectFault;
    // Bytes handed over per event; 0 delivers a reply whole.
    std::size_t chunk = 0;
    // The connection drops once the reply to this command has arrived (0: never), at its dropAfterCall-th call.
    int dropAfter = 0;
    int dropAfterCall = 1;

    // A script replaces the model's answer to one command: frame and the 1-based count of that command.
    using Script = std::function<std::string(const std::string& frame, int count)>;
    std::map<int, Script> script;

    std::vector<std::string> frames;  // every frame received, in order
    std::map<int, int> commandCount;

    // A 16-bit number stored big-endian at address and address + 1.
    void setWord(int address, int value);
    // Bytes stored from address on.
    void store(int address, const std::string& bytes);
    // What the logger sends back for one frame; empty for silence.
    std::string answer(const std::string& frame);
    // The answer the protocol gives, without the script.
    std::string modelAnswer(const std::string& frame);
    int count(int command) const;
};

class FakeLoggerSocketFactory;

class FakeLoggerSocket : public Socket {
public:
    static constexpr int StateConnecting = 6;

    explicit FakeLoggerSocket(FakeLoggerSocketFactory& owner) : owner_(owner) {}

    int state() const override { return state_; }
    void connectTo(const std::string& host, int port) override;
    bool send(const std::string& bytes) override;
    std::size_t bytesReceived() const override { return inbox_.size(); }
    std::string takeReceived() override;
    void close() override;
    void onDataArrival(std::function<void()> handler) override { handler_ = std::move(handler); }
    bool bytesWaiting() const override { return !outbox_.empty(); }

    // Completes a connection attempt and hands over what the logger has sent.
    void pump();
    // The next pump would connect, hand over bytes or drop the connection.
    bool pending() const;

    std::string host;
    int port = 0;
    int connects = 0;

private:
    FakeLoggerSocketFactory& owner_;
    FakeLogger* logger_ = nullptr;
    int state_ = StateClosed;
    std::string outbox_;  // sent by the logger, not yet arrived
    std::string inbox_;   // arrived, not yet taken
    bool dropPending_ = false;
    std::function<void()> handler_;
};

// The loggers by address, and the sockets the program made.
class FakeLoggerSocketFactory : public SocketFactory {
public:
    std::unique_ptr<Socket> createSocket() override;

    FakeLogger& logger(const std::string& host, int port);
    FakeLogger* find(const std::string& host, int port);

    // Lets every socket move on once; what arrives raises the socket's data-arrival event.
    void pump();
    // Some socket's next pump would do something.
    bool pending() const;

    // Sockets connected at this moment, and the most there were at once.
    int connectedNow() const;
    int mostConnected = 0;

    std::vector<FakeLoggerSocket*> sockets;

private:
    friend class FakeLoggerSocket;
    std::map<std::string, std::unique_ptr<FakeLogger>> loggers_;
    bool pumping_ = false;
};

}  // namespace tellaris::test
