/*
 * Serves a fleet of simulated loggers on loopback TCP ports from one Qt event loop. After
 * construction, start() binds the ports; each new connection then feeds its bytes to a
 * CommandReader, the logger answers whole commands, and the reply pieces wait in a queue until
 * sendDue finds them due. Connections to the same port share one SimLogger and its counts, but
 * have their own reader, queue and timer. Refusing and flooding loggers leave this path early: the
 * first never listen, the second send without reading commands.
 */
#include "fleet_server.h"

#include <QTcpSocket>
#include <QTimer>
#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <netinet/in.h>
#include <random>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace tellaris::sim {

std::string HexBytes(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 3);
    // Unsigned, so that b >> 4 stays within 0 to 15; a negative char would index before the
    // digits.
    for (unsigned char b : bytes) {
        if (!out.empty()) out.push_back(' ');
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 0x0F]);
    }
    return out;
}

// One logger and its port. Signal handlers keep references to it, so it is held by pointer and its
// address stays fixed while the vector grows. After start() it has either a server or a refusing
// descriptor.
struct FleetServer::Endpoint {
    explicit Endpoint(const LoggerConfig& config) : logger(config, 0.0), port(config.port) {}
    ~Endpoint() {
        if (refusingFd >= 0) ::close(refusingFd);
    }

    SimLogger logger;
    // May be 0 until start() stores the port the system chose.
    int port;
    std::unique_ptr<QTcpServer> server;
    std::string floodBlock;  // what a flooding logger sends, again and again
    int refusingFd = -1;     // bound but never listening, so the system refuses every connection
    ServedCounts counts;
};

// State of one client connection. The socket and its child timer are borrowed pointers owned by
// Qt, so there is no ownership cycle with the handlers that hold this object.
struct FleetServer::Connection {
    struct Pending {
        // Milliseconds on the server's clock; along the queue these times do not decrease, so
        // looking at the front is enough.
        qint64 dueMs;
        std::string bytes;
        bool close;
    };
    QTcpSocket* socket = nullptr;
    QTimer* timer = nullptr;
    CommandReader reader;
    std::deque<Pending> queue;
};

FleetServer::FleetServer(const std::vector<LoggerConfig>& fleet, bool trace) : trace_(trace) {
    // The loggers are built with time 0.0, so the clock that later gives them the time starts here
    // too.
    clock_.start();
    for (const LoggerConfig& config : fleet) endpoints_.push_back(std::make_unique<Endpoint>(config));
}

// Defined here because destroying the endpoints needs the full Endpoint type.
FleetServer::~FleetServer() = default;

double FleetServer::nowSeconds() const { return static_cast<double>(clock_.elapsed()) / 1000.0; }

namespace {

// A port that refuses: bound so nobody else takes it, never listening.
int BindRefusingPort(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    socklen_t length = sizeof address;
    // For port 0 the system picks one during bind, and getsockname reads back which.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // close() may overwrite errno, which the caller turns into its message.
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

}  // namespace

// Stops at the first port that fails; endpoints already bound stay so until the server is
// destroyed.
void FleetServer::start() {
    for (auto& owned : endpoints_) {
        Endpoint& e = *owned;
        const std::string who =
            "logger " + std::to_string(e.logger.config().number) + " port " + std::to_string(e.port);
        if (e.logger.config().faults.refuse) {
            e.refusingFd = BindRefusingPort(e.port);
            // NOLINTNEXTLINE(concurrency-mt-unsafe): the simulator is one thread
            if (e.refusingFd < 0) throw std::runtime_error(who + ": " + std::strerror(errno));
            continue;
        }
        e.server = std::make_unique<QTcpServer>();
        if (!e.server->listen(QHostAddress::LocalHost, static_cast<quint16>(e.port)))
            throw std::runtime_error(who + ": " + e.server->errorString().toStdString());
        // Stored so that fleet() can report the real port when 0 was asked for.
        e.port = e.server->serverPort();
        QObject::connect(e.server.get(), &QTcpServer::newConnection, e.server.get(),
                         [this, &e] { acceptConnections(e); });
    }
}

std::vector<LoggerConfig> FleetServer::fleet() const {
    std::vector<LoggerConfig> out;
    for (const auto& e : endpoints_) {
        LoggerConfig c = e->logger.config();
        // The logger's own config still holds the requested port, so the bound one replaces it in
        // the copy.
        c.port = e->port;
        out.push_back(c);
    }
    return out;
}

// The index follows the order of the fleet given to the constructor; one past the end throws
// std::out_of_range.
ServedCounts FleetServer::served(std::size_t index) const { return endpoints_.at(index)->counts; }

ServedCounts FleetServer::totals() const {
    ServedCounts t;
    for (const auto& e : endpoints_) {
        t.connections += e->counts.connections;
        t.commands += e->counts.commands;
        t.bytesIn += e->counts.bytesIn;
        t.bytesOut += e->counts.bytesOut;
    }
    return t;
}

void FleetServer::trace(const Endpoint& e, const char* direction, const std::string& bytes) const {
    if (!trace_) return;
    if (bytes.empty())
        std::fprintf(stderr, "logger %d %s\n", e.logger.config().number, direction);
    else
        std::fprintf(stderr, "logger %d %s %s\n", e.logger.config().number, direction, HexBytes(bytes).c_str());
    std::fflush(stderr);
}

void FleetServer::acceptConnections(Endpoint& e) {
    // One signal can stand for several waiting connections, so all of them are taken.
    while (QTcpSocket* socket = e.server->nextPendingConnection()) {
        ++e.counts.connections;
        trace(e, "connected", "");
        if (e.logger.config().faults.flood) {
            flood(e, socket);
            continue;
        }
        auto connection = std::make_shared<Connection>();
        connection->socket = socket;
        connection->timer = new QTimer(socket);
        connection->timer->setSingleShot(true);
        // The socket's own signal connections keep the Connection alive; it goes with the socket.
        QObject::connect(connection->timer, &QTimer::timeout, socket,
                         [this, &e, c = connection.get()] { sendDue(e, *c); });
        QObject::connect(socket, &QIODevice::readyRead, socket, [this, &e, connection] { receive(e, connection); });
        QObject::connect(socket, &QAbstractSocket::disconnected, socket, [this, &e, socket] {
            trace(e, "closed", "");
            // Deletion is deferred because this runs inside a signal of the same socket.
            socket->deleteLater();
        });
    }
}

void FleetServer::flood(Endpoint& e, QTcpSocket* socket) {
    constexpr std::size_t blockSize = 65536;
    if (e.floodBlock.empty()) {
        // Seeded from the settings, so a logger floods with the same bytes in each run; the block
        // is made once and shared by its connections.
        std::mt19937_64 random(e.logger.config().seed * 7919 + static_cast<std::uint64_t>(e.logger.config().number));
        e.floodBlock.resize(blockSize);
        for (char& b : e.floodBlock) b = static_cast<char>(random() & 0xFF);
    }
    // Refilled as the peer takes it, so the simulator's own buffer stays at two blocks.
    const auto refill = [&e, socket] {
        // With 65535 bytes waiting one more block is added, giving 131071; the state test ends the
        // loop once the peer is gone.
        while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < qint64(blockSize))
            socket->write(e.floodBlock.data(), static_cast<qint64>(e.floodBlock.size()));
    };
    QObject::connect(socket, &QIODevice::bytesWritten, socket, [&e, refill](qint64 n) {
        e.counts.bytesOut += n;
        refill();
    });
    // Input is counted and dropped, which keeps it from piling up in the socket's buffer.
    QObject::connect(socket, &QIODevice::readyRead, socket,
                     [&e, socket] { e.counts.bytesIn += socket->readAll().size(); });
    QObject::connect(socket, &QAbstractSocket::disconnected, socket, [this, &e, socket] {
        trace(e, "closed", "");
        socket->deleteLater();
    });
    // The first write has to be made by hand, since bytesWritten fires only after one.
    refill();
}

void FleetServer::receive(Endpoint& e, const std::shared_ptr<Connection>& c) {
    const QByteArray data = c->socket->readAll();
    e.counts.bytesIn += data.size();
    c->reader.feed(std::string(data.constData(), static_cast<std::size_t>(data.size())));
    const qint64 now = clock_.elapsed();
    // One read may complete several commands, or none.
    while (auto command = c->reader.next()) {
        ++e.counts.commands;
        trace(e, "<-", command->bytes);
        const Response response = e.logger.answer(*command, nowSeconds());
        qint64 last = c->queue.empty() ? now : c->queue.back().dueMs;
        for (const ReplyPiece& piece : response.pieces) {
            // Keeps replies in command order: at 1000 ms, with the queue ending at 1500, a piece
            // due after 200 ms is set to 1500, not 1200.
            last = std::max(last, now + piece.atMs);
            c->queue.push_back({last, piece.bytes, false});
        }
        // Takes the time of the last piece and stands behind it, so the reply goes out before the
        // close.
        if (response.closeAfter) c->queue.push_back({last, std::string(), true});
    }
    sendDue(e, *c);
}

void FleetServer::sendDue(Endpoint& e, Connection& c) {
    const qint64 now = clock_.elapsed();
    while (!c.queue.empty() && c.queue.front().dueMs <= now) {
        Connection::Pending next = std::move(c.queue.front());
        c.queue.pop_front();
        if (next.close) {
            // Replies to later commands are dropped, while bytes already written are still sent
            // before the socket disconnects.
            c.queue.clear();
            c.socket->disconnectFromHost();
            return;
        }
        trace(e, "->", next.bytes);
        c.socket->write(next.bytes.data(), static_cast<qint64>(next.bytes.size()));
        c.socket->flush();
        e.counts.bytesOut += static_cast<long long>(next.bytes.size());
    }
    // The front entry is later than now, so the wait is positive; starting a running timer merely
    // resets it.
    if (!c.queue.empty()) c.timer->start(static_cast<int>(c.queue.front().dueMs - now));
}

}  // namespace tellaris::sim
