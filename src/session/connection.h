#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/socket.h"

namespace tellaris {

// One socket of the pool Ws and the bytes received on it. A session holds its connection from the
// moment it takes the socket (step 1) until it ends (step 97 or 98); then it goes back to the pool.
struct Connection {
    int index = -1;  // Ws(index)
    std::unique_ptr<Socket> socket;
    std::string ReceiveBuffer;  // the bytes received since the last command
    std::string MemoryText;     // the payload of the memory blocks downloaded so far
    bool AckSeen = false;       // the acknowledge byte began the buffer since the last command
};

// The socket pool Ws(0..MAXCONNECTIONS - 1) of a run, with the connections no session holds.
class ConnectionPool {
public:
    // Grows the pool to count connections with sockets of the factory; each new connection's data
    // arrival goes to onArrival.
    void create(SocketFactory& factory, int count, const std::function<void(Connection&)>& onArrival);

    int size() const { return static_cast<int>(slots_.size()); }
    // The lowest index below limit whose socket is free (state 0) and held by no session, or -1.
    std::int16_t GetSocketNr(int limit) const;
    // The connection at index; nullptr while a session holds it.
    Connection* at(int index) const;
    std::unique_ptr<Connection> take(int index);
    void giveBack(std::unique_ptr<Connection> connection);
    // Closes the socket of every connection in the pool that is not closed.
    void closeAll();

private:
    std::vector<std::unique_ptr<Connection>> slots_;
};

// Closes the connection's socket when it is not closed.
void CloseSocket(Connection& connection);

}  // namespace tellaris
