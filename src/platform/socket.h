#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace tellaris {

// A TCP client socket as the link sees it. Bytes travel as a std::string of bytes 0..255.
class Socket {
public:
    static constexpr int StateClosed = 0;
    static constexpr int StateConnected = 7;
    static constexpr int StateError = 9;  // after a failed connection, until close()
    // A socket holds at most this many unread bytes; a peer that sends more waits until they are taken,
    // so one that never stops sending cannot fill the memory.
    static constexpr std::size_t UnreadLimit = 65536;

    virtual ~Socket() = default;
    // 0 closed (free), 7 connected, every other value busy.
    virtual int state() const = 0;
    virtual void connectTo(const std::string& host, int port) = 0;
    // Sends the bytes as one write; false when they could not be handed over.
    virtual bool send(const std::string& bytes) = 0;
    virtual std::size_t bytesReceived() const = 0;
    // All unread bytes, at most UnreadLimit.
    virtual std::string takeReceived() = 0;
    virtual void close() = 0;
    // The data-arrival event; it runs only while events are let run.
    virtual void onDataArrival(std::function<void()> handler) = 0;
    // The system holds bytes for this socket that no data arrival has delivered yet.
    virtual bool bytesWaiting() const = 0;
};

class SocketFactory {
public:
    virtual ~SocketFactory() = default;
    virtual std::unique_ptr<Socket> createSocket() = 0;
};

}  // namespace tellaris
