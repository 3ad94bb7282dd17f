/*
 * Tests that the Qt event pump runs pending events, keeps one data arrival from running inside
 * another, and waits until a time point or an event, whichever is first. Sockets, server and
 * timers are real and live on the test's thread, so they move on only while that thread lets
 * events run, through RunEventsUntil or the pump itself. The loops around the pump carry a time
 * bound, so that an event that stays out ends in a failed check.
 */
#include "platform/qt/qt_event_pump.h"

#include <gtest/gtest.h>

#include <QMetaObject>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/qt/qt_socket.h"
#include "platform/qt/system_clock.h"
#include "platform/qt_test_app.h"

namespace tellaris::test {
namespace {

TEST(QtEventPumpTest, DataArrivalThatLetsEventsRunNeverNestsInAnother) {
    EnsureQtApp();
    SystemClock clock;
    QtEventPump pump{clock};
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
            // A second arrival started from within processEvents() below would find depth at 1 and
            // raise deepest to 2.
            deepest = std::max(deepest, depth);
            s.takeReceived();
            ++deliveries;
            pump.processEvents();  // as the link's data-arrival handler does
            --depth;
        });
        s.connectTo("127.0.0.1", server.serverPort());
        // Waiting for both sides before the next socket connects keeps a single connection
        // pending, so the server hands out the right peer.
        ASSERT_TRUE(
            RunEventsUntil([&] { return s.state() == Socket::StateConnected && server.hasPendingConnections(); }));
        peers.push_back(server.nextPendingConnection());
        sockets.push_back(std::move(socket));
    }
    // All three peers write before events run again, so several arrivals are pending at once and
    // nesting gets its chance.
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
    // An arrival that is held back must still be delivered later; checking the depth alone would
    // pass if it were lost.
    ASSERT_EQ(deliveries, 3);
    EXPECT_EQ(deepest, 1);
}

TEST(QtEventPumpTest, RunsPendingEventsWhenCalledFromOutsideAnEvent) {
    EnsureQtApp();
    SystemClock clock;
    QtEventPump pump{clock};
    QObject context;
    int runs = 0;
    // A queued call stays pending until events run, even on the same thread, so runs is still 0
    // before the pump is called.
    QMetaObject::invokeMethod(
        &context, [&] { ++runs; }, Qt::QueuedConnection);
    pump.processEvents();
    EXPECT_EQ(runs, 1);
}

// A minute: a wait that should end at an event must end long before it on any machine.
constexpr double FarAway = 60;

class QtEventPumpWait : public ::testing::Test {
protected:
    void SetUp() override { EnsureQtApp(); }

    SystemClock clock;
    // Takes the clock declared above it, so the order of these two members matters.
    QtEventPump pump{clock};
};

TEST_F(QtEventPumpWait, EndsNoSoonerThanItsTimePointWhenNothingComes) {
    // A leftover event would end the single wait below before its time point.
    QCoreApplication::processEvents();  // what start-up left pending
    const double until = clock.runSeconds() + 0.05;
    pump.waitForEventsUntil(until);
    EXPECT_GE(clock.runSeconds(), until);
}

TEST_F(QtEventPumpWait, ATimePointThatHasPassedLetsPendingEventsRunWithoutWaiting) {
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    const double started = clock.runSeconds();
    pump.waitForEventsUntil(started - 1);
    EXPECT_TRUE(ran);
    EXPECT_LT(clock.runSeconds(), started + FarAway);
}

TEST_F(QtEventPumpWait, EndsAtTheFirstEvent) {
    bool ran = false;
    // The wait may also end at some other event, so the loop below goes on until the timer itself
    // has run.
    QTimer::singleShot(10, [&] { ran = true; });
    const double started = clock.runSeconds();
    while (!ran && clock.runSeconds() < started + FarAway) pump.waitForEventsUntil(started + FarAway);
    EXPECT_TRUE(ran);
    EXPECT_LT(clock.runSeconds(), started + FarAway);
}

TEST_F(QtEventPumpWait, EndsWhenBytesArriveOnASocket) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    ASSERT_TRUE(RunEventsUntil(
        [&] { return client.state() == QAbstractSocket::ConnectedState && server.hasPendingConnections(); }));
    QTcpSocket* peer = server.nextPendingConnection();
    peer->write("\xFF\x06", 2);
    peer->flush();

    const double started = clock.runSeconds();
    // One wait may end at another event or with one byte only, hence the loop until both are
    // there.
    while (client.bytesAvailable() < 2 && clock.runSeconds() < started + FarAway)
        pump.waitForEventsUntil(started + FarAway);
    EXPECT_EQ(client.bytesAvailable(), 2);
    EXPECT_LT(clock.runSeconds(), started + FarAway);
}

}  // namespace
}  // namespace tellaris::test
