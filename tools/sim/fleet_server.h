#pragma once

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>
#include <string>
#include <vector>

#include "sim_logger.h"

namespace tellaris::sim {

struct ServedCounts {
    long long connections = 0;
    long long commands = 0;
    long long bytesIn = 0;
    long long bytesOut = 0;
};

// Serves every logger of the fleet on 127.0.0.1 inside the Qt event loop of the caller.
class FleetServer {
public:
    FleetServer(const std::vector<LoggerConfig>& fleet, bool trace);
    ~FleetServer();
    FleetServer(const FleetServer&) = delete;
    FleetServer& operator=(const FleetServer&) = delete;

    // Opens every logger's port; throws std::runtime_error naming the logger and port that failed.
    void start();

    // The fleet with the ports in use (after start).
    std::vector<LoggerConfig> fleet() const;
    ServedCounts totals() const;
    ServedCounts served(std::size_t index) const;
    std::size_t size() const { return endpoints_.size(); }

private:
    struct Endpoint;
    struct Connection;

    void acceptConnections(Endpoint& endpoint);
    void flood(Endpoint& endpoint, QTcpSocket* socket);
    void receive(Endpoint& endpoint, const std::shared_ptr<Connection>& connection);
    void sendDue(Endpoint& endpoint, Connection& connection);
    double nowSeconds() const;
    void trace(const Endpoint& endpoint, const char* direction, const std::string& bytes) const;

    std::vector<std::unique_ptr<Endpoint>> endpoints_;
    QElapsedTimer clock_;
    bool trace_;
};

// Frames as hex, "FF FF 02 ...".
std::string HexBytes(const std::string& bytes);

}  // namespace tellaris::sim
