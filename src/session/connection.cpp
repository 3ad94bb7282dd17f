/*
 * Keeps a run's connections in numbered slots and lends them to sessions by moving ownership out
 * and back. An empty slot means that a session holds the connection, and the index stored in it
 * leads it home.
 */
#include "session/connection.h"

#include <stdexcept>

namespace tellaris {

void ConnectionPool::create(SocketFactory& factory, int count, const std::function<void(Connection&)>& onArrival) {
    while (size() < count) {
        auto connection = std::make_unique<Connection>();
        connection->index = size();
        connection->socket = factory.createSocket();
        // The handler keeps the plain pointer because the Connection stays at its address while
        // its owner moves between slot and session.
        Connection* c = connection.get();
        connection->socket->onDataArrival([onArrival, c] { onArrival(*c); });
        slots_.push_back(std::move(connection));
    }
}

std::int16_t ConnectionPool::GetSocketNr(int limit) const {
    for (int i = 0; i < limit && i < size(); ++i) {
        const auto& c = slots_[static_cast<std::size_t>(i)];
        if (c && c->socket->state() == Socket::StateClosed) return static_cast<std::int16_t>(i);
    }
    return -1;
}

Connection* ConnectionPool::at(int index) const {
    if (index < 0 || index >= size()) return nullptr;
    return slots_[static_cast<std::size_t>(index)].get();
}

std::unique_ptr<Connection> ConnectionPool::take(int index) {
    // at gives nullptr for a held connection as well as for an index out of range, so both throw.
    if (!at(index)) throw std::out_of_range("socket " + std::to_string(index) + " is not free to take");
    return std::move(slots_[static_cast<std::size_t>(index)]);
}

void ConnectionPool::giveBack(std::unique_ptr<Connection> connection) {
    if (!connection) return;
    // The socket is not closed here; GetSocketNr passes over the slot until its state is closed.
    const auto index = static_cast<std::size_t>(connection->index);
    slots_.at(index) = std::move(connection);
}

void ConnectionPool::closeAll() {
    for (auto& c : slots_) {
        if (c) CloseSocket(*c);
    }
}

void CloseSocket(Connection& connection) {
    if (connection.socket && connection.socket->state() != Socket::StateClosed) connection.socket->close();
}

}  // namespace tellaris
