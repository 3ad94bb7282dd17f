#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/socket.h"

namespace tellaris::test {

// A socket the test drives: it records what is sent and delivers bytes when told to.
class FakeSocket : public Socket {
public:
    int state() const override { return stateValue; }
    void connectTo(const std::string& host, int port) override {
        connectedHost = host;
        connectedPort = port;
        ++connectCalls;
        stateValue = stateAfterConnect;
    }
    bool send(const std::string& bytes) override {
        if (stateValue != StateConnected || !acceptSends) return false;
        sent.push_back(bytes);
        return true;
    }
    std::size_t bytesReceived() const override { return pending.size(); }
    std::string takeReceived() override { return std::exchange(pending, std::string()); }
    void close() override {
        ++closeCalls;
        stateValue = StateClosed;
    }
    void onDataArrival(std::function<void()> handler) override { arrivalHandler = std::move(handler); }
    bool bytesWaiting() const override { return !systemHolds.empty(); }

    // Bytes arrive from the logger and the data-arrival event runs, as it would while events run.
    void arrive(const std::string& bytes = {}) {
        pending += std::exchange(systemHolds, std::string()) + bytes;
        if (arrivalHandler) arrivalHandler();
    }

    int stateValue = StateClosed;
    int stateAfterConnect = StateConnected;
    bool acceptSends = true;
    std::vector<std::string> sent;
    std::string pending;
    std::string systemHolds;  // arrived in the system, delivered at the next arrival()
    std::string connectedHost;
    int connectedPort = -1;
    int connectCalls = 0;
    int closeCalls = 0;
    std::function<void()> arrivalHandler;
};

// Makes FakeSockets and keeps a pointer to each, in the order made (index k is Ws(k) after CreateSockets).
class FakeSocketFactory : public SocketFactory {
public:
    std::unique_ptr<Socket> createSocket() override {
        auto socket = std::make_unique<FakeSocket>();
        made.push_back(socket.get());
        return socket;
    }
    std::vector<FakeSocket*> made;
};

}  // namespace tellaris::test
