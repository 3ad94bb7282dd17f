#include "platform/qt/qt_event_pump.h"

#include <gtest/gtest.h>

#include <QMetaObject>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/qt/qt_socket.h"
#include "platform/qt_test_app.h"

namespace tellaris::test {
namespace {

TEST(QtEventPumpTest, DataArrivalThatLetsEventsRunNeverNestsInAnother) {
    EnsureQtApp();
    QtEventPump pump;
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    std::vector<std::unique_ptr<QtSocket>> sockets;
    std::vector<QTcpSocket*> peers;
    int depth = 0;
    int deepest = 0;
    int deliveries = 0;
    for (int i = 0; i < 3; ++i) {
        auto socket = std::make_unique<QtSocket>();
        QtSocket& s = *socket;
        s.onDataArrival([&] {
            ++depth;
            deepest = std::max(deepest, depth);
            s.takeReceived();
            ++deliveries;
            pump.processEvents();  // as the link's data-arrival handler does
            --depth;
        });
        s.connectTo("127.0.0.1", server.serverPort());
        ASSERT_TRUE(RunEventsUntil([&] { return s.state() == Socket::StateConnected && server.hasPendingConnections(); }));
        peers.push_back(server.nextPendingConnection());
        sockets.push_back(std::move(socket));
    }
    for (QTcpSocket* peer : peers) {
        peer->write("x", 1);
        peer->flush();
    }
    // Only the pump lets events run from here on, as in a run.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (deliveries < 3 && std::chrono::steady_clock::now() < end) {
        pump.processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(deliveries, 3);
    EXPECT_EQ(deepest, 1);
}

TEST(QtEventPumpTest, RunsPendingEventsWhenCalledFromOutsideAnEvent) {
    EnsureQtApp();
    QtEventPump pump;
    QObject context;
    int runs = 0;
    QMetaObject::invokeMethod(&context, [&] { ++runs; }, Qt::QueuedConnection);
    pump.processEvents();
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace tellaris::test
