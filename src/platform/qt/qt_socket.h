#pragma once

#include <QTcpSocket>
#include <functional>
#include <memory>
#include <string>

#include "platform/socket.h"

namespace tellaris {

// A link socket on QTcpSocket. Data arrival is reported from readyRead, so only while events run.
// At most UnreadLimit bytes wait unread, Qt's own buffer included.
class QtSocket : public Socket {
public:
    QtSocket();
    ~QtSocket() override;
    QtSocket(const QtSocket&) = delete;
    QtSocket& operator=(const QtSocket&) = delete;

    // 0 unconnected, 7 connected, StateError after a failed or dropped connection until close(),
    // every other state a busy value.
    int state() const override;
    void connectTo(const std::string& host, int port) override;
    bool send(const std::string& bytes) override;
    std::size_t bytesReceived() const override;
    std::string takeReceived() override;
    void close() override;
    void onDataArrival(std::function<void()> handler) override;
    bool bytesWaiting() const override;

private:
    void deliverArrivals();

    QTcpSocket socket_;
    std::function<void()> handler_;
    bool failed_ = false;
    bool closing_ = false;
    bool delivering_ = false;
    unsigned long reads_ = 0;
};

class QtSocketFactory : public SocketFactory {
public:
    std::unique_ptr<Socket> createSocket() override;
};

}  // namespace tellaris
