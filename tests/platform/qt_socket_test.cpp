/*
 * Tests the Qt socket over real loopback connections: its states, the bytes it carries, its limit
 * on unread bytes and its data-arrival handler. The fixture listens on a local port, and
 * ConnectPeer joins the socket under test to a plain QTcpSocket that plays the other side. Both
 * sides share the test's thread, so data and state changes reach them only while RunEventsUntil
 * lets events run. Once a connection fails or the peer closes it, the socket stays in its error
 * state until close() is called.
 */
#include "platform/qt/qt_socket.h"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/qt_test_app.h"

namespace tellaris::test {
namespace {

// Holds 0 and 255 too, so a text conversion or a stop at the first zero byte on the way would
// show.
std::string AllByteValues() {
    std::string bytes;
    for (int v = 0; v < 256; ++v) bytes.push_back(static_cast<char>(v));
    return bytes;
}

class QtSocketTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApp();
        // Port 0 lets the system pick a free port, which tests then read from serverPort().
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    }

    // Connects the socket under test and returns the server's side of the connection.
    QTcpSocket* ConnectPeer(QtSocket& socket) {
        socket.connectTo("127.0.0.1", server.serverPort());
        // The client may report connected before the server has its side pending, so both are
        // awaited. When the bound passes the result is null, and callers check for it.
        if (!RunEventsUntil([&] { return socket.state() == Socket::StateConnected && server.hasPendingConnections(); }))
            return nullptr;
        // The server owns the returned socket, so tests do not delete it and it ends with the
        // fixture.
        return server.nextPendingConnection();
    }

    QTcpServer server;
};

TEST_F(QtSocketTest, ReportsClosedThenConnectedThenClosedAgain) {
    QtSocket socket;
    EXPECT_EQ(socket.state(), Socket::StateClosed);
    QTcpSocket* peer = ConnectPeer(socket);
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(socket.state(), Socket::StateConnected);
    socket.close();
    EXPECT_EQ(socket.state(), Socket::StateClosed);
}

TEST_F(QtSocketTest, CarriesEveryByteValueUnchangedBothWays) {
    QtSocket socket;
    std::string arrived;
    socket.onDataArrival([&] { arrived += socket.takeReceived(); });
    QTcpSocket* peer = ConnectPeer(socket);
    ASSERT_NE(peer, nullptr);

    const std::string bytes = AllByteValues();
    ASSERT_TRUE(socket.send(bytes));
    QByteArray atPeer;
    // TCP may deliver the bytes in several pieces, so they are gathered until all 256 are there.
    ASSERT_TRUE(RunEventsUntil([&] {
        atPeer += peer->readAll();
        return atPeer.size() >= 256;
    }));
    EXPECT_EQ(std::string(atPeer.constData(), atPeer.size()), bytes);

    peer->write(bytes.data(), bytes.size());
    ASSERT_TRUE(RunEventsUntil([&] { return arrived.size() >= 256; }));
    EXPECT_EQ(arrived, bytes);
}

// What the peer sent is waiting in the system until events deliver it, and no longer after.
TEST_F(QtSocketTest, TellsWhetherTheSystemHoldsBytesNoArrivalHasDelivered) {
    QtSocket socket;
    EXPECT_FALSE(socket.bytesWaiting()) << "unconnected";
    std::string arrived;
    socket.onDataArrival([&] { arrived += socket.takeReceived(); });
    QTcpSocket* peer = ConnectPeer(socket);
    ASSERT_NE(peer, nullptr);
    EXPECT_FALSE(socket.bytesWaiting());
    // The length is given because the zero byte in the middle would otherwise end the text after
    // one byte.
    peer->write("\xFF\x00\x01", 3);
    // Drives only the peer's write; the socket under test sees no event yet. The loop below sleeps
    // for the same reason: running events would deliver the bytes and empty what bytesWaiting()
    // looks at.
    ASSERT_TRUE(peer->waitForBytesWritten(10000));
    // The system hands them over without any event of ours.
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!socket.bytesWaiting() && std::chrono::steady_clock::now() < bound)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(socket.bytesWaiting());
    EXPECT_TRUE(arrived.empty());
    ASSERT_TRUE(RunEventsUntil([&] { return arrived.size() >= 3; }));
    EXPECT_FALSE(socket.bytesWaiting());
}

TEST_F(QtSocketTest, SendOnAnUnconnectedSocketHandsNothingOver) {
    QtSocket socket;
    EXPECT_FALSE(socket.send("abc"));
}

TEST_F(QtSocketTest, RefusedConnectionStaysBusyUntilClosed) {
    // Read before the server closes, as a closed server no longer tells its port.
    const quint16 port = server.serverPort();
    server.close();  // nobody listens there now
    QtSocket socket;
    socket.connectTo("127.0.0.1", port);
    ASSERT_TRUE(RunEventsUntil([&] { return socket.state() == Socket::StateError; }));
    // The condition never holds, so this just runs events for 50 ms to show that the error does
    // not clear by itself.
    RunEventsUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(socket.state(), Socket::StateError);
    socket.close();
    EXPECT_EQ(socket.state(), Socket::StateClosed);
}

TEST_F(QtSocketTest, UnknownHostStaysBusyUntilClosed) {
    QtSocket socket;
    // The .invalid ending is reserved and resolves to no host.
    socket.connectTo("no-such-host.invalid", 1);
    ASSERT_TRUE(RunEventsUntil([&] { return socket.state() == Socket::StateError; }));
    socket.close();
    EXPECT_EQ(socket.state(), Socket::StateClosed);
}

TEST_F(QtSocketTest, RemoteCloseStaysBusyAndKeepsTheLastBytes) {
    QtSocket socket;
    std::string arrived;
    socket.onDataArrival([&] { arrived += socket.takeReceived(); });
    QTcpSocket* peer = ConnectPeer(socket);
    ASSERT_NE(peer, nullptr);
    peer->write("\xFF\x01\x02", 3);
    peer->disconnectFromHost();
    ASSERT_TRUE(RunEventsUntil([&] { return socket.state() == Socket::StateError; }));
    // The error state can show before the last bytes are handed over, so they get a wait of their
    // own. Its result is not needed, since the comparison below fails if they stay out.
    RunEventsUntil([&] { return arrived.size() >= 3; });
    EXPECT_EQ(arrived, std::string("\xFF\x01\x02", 3));
    EXPECT_FALSE(socket.send("x"));
    socket.close();
    EXPECT_EQ(socket.state(), Socket::StateClosed);
}

TEST_F(QtSocketTest, BytesThatArriveWhileTheHandlerLetsEventsRunAreDeliveredToo) {
    QtSocket socket;
    std::string arrived;
    // The handler captures this by reference and uses it only after data came, by which time
    // ConnectPeer has returned and set it.
    QTcpSocket* peer = nullptr;
    int calls = 0;
    socket.onDataArrival([&] {
        arrived += socket.takeReceived();
        // Only the first call sends more; otherwise each delivery would cause another without end.
        if (++calls == 1) {
            // A second piece lands while this handler lets events run.
            peer->write("BB", 2);
            peer->flush();
            // Waits until "BB" is received but not yet taken. This handler does not take it, so
            // the socket has to call the handler once more after it returns.
            RunEventsUntil([&] { return socket.bytesReceived() >= 2; }, std::chrono::seconds(5));
        }
    });
    peer = ConnectPeer(socket);
    ASSERT_NE(peer, nullptr);
    peer->write("AA", 2);
    ASSERT_TRUE(RunEventsUntil([&] { return arrived.size() >= 4; }));
    EXPECT_EQ(arrived, "AABB");
}

// A peer that sends 1 MiB at once, bytes 0..255 over and over.
std::string Flood() {
    // 4096 rounds of 256 bytes make exactly 1,048,576.
    std::string bytes;
    while (bytes.size() < (1u << 20)) bytes += AllByteValues();
    return bytes;
}

TEST_F(QtSocketTest, HoldsNoMoreThanItsLimitUnreadWhileThePeerSendsMore) {
    QtSocket socket;  // no handler: nothing is taken
    QTcpSocket* peer = ConnectPeer(socket);
    ASSERT_NE(peer, nullptr);
    const std::string flood = Flood();
    peer->write(flood.data(), static_cast<qint64>(flood.size()));
    // With nothing taken, the count climbs to the limit and has to stay there.
    ASSERT_TRUE(RunEventsUntil([&] { return socket.bytesReceived() >= Socket::UnreadLimit; }));
    // More events, more chances for the socket to read on; it must not.
    RunEventsUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(socket.bytesReceived(), Socket::UnreadLimit);
    const std::string first = socket.takeReceived();
    // The first piece is the start of the flood, and the second below begins right where it ended,
    // so nothing is lost or repeated at the seam. The flood must hold at least twice the limit for
    // the second to fill up again.
    EXPECT_EQ(first, flood.substr(0, Socket::UnreadLimit));
    // Taking makes room: the rest comes on.
    ASSERT_TRUE(RunEventsUntil([&] { return socket.bytesReceived() == Socket::UnreadLimit; }));
    EXPECT_EQ(socket.takeReceived(), flood.substr(Socket::UnreadLimit, Socket::UnreadLimit));
}

TEST_F(QtSocketTest, DeliversAFloodInPiecesWithinTheLimitInOrder) {
    QtSocket socket;
    std::string arrived;
    std::size_t largest = 0;
    socket.onDataArrival([&] {
        const std::string piece = socket.takeReceived();
        largest = std::max(largest, piece.size());
        arrived += piece;
    });
    QTcpSocket* peer = ConnectPeer(socket);
    ASSERT_NE(peer, nullptr);
    const std::string flood = Flood();
    peer->write(flood.data(), static_cast<qint64>(flood.size()));
    ASSERT_TRUE(RunEventsUntil([&] { return arrived.size() >= flood.size(); }));
    // Comparing inside EXPECT_TRUE reports a mismatch without printing both megabytes.
    EXPECT_TRUE(arrived == flood);
    EXPECT_LE(largest, Socket::UnreadLimit);
}

TEST_F(QtSocketTest, FactoryMakesIndependentClosedSockets) {
    QtSocketFactory factory;
    auto a = factory.createSocket();
    auto b = factory.createSocket();
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->state(), Socket::StateClosed);
}

}  // namespace
}  // namespace tellaris::test
