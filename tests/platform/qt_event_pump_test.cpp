#include "platform/qt/qt_event_pump.h"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "platform/qt/system_clock.h"
#include "platform/qt_test_app.h"

namespace tellaris::test {
namespace {

// A minute: a wait that should end at an event must end long before it on any machine.
constexpr double FarAway = 60;

class QtEventPumpWait : public ::testing::Test {
protected:
    void SetUp() override { EnsureQtApp(); }

    SystemClock clock;
    QtEventPump pump{clock};
};

TEST_F(QtEventPumpWait, EndsNoSoonerThanItsTimePointWhenNothingComes) {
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
    ASSERT_TRUE(RunEventsUntil([&] { return client.state() == QAbstractSocket::ConnectedState && server.hasPendingConnections(); }));
    QTcpSocket* peer = server.nextPendingConnection();
    peer->write("\xFF\x06", 2);
    peer->flush();

    const double started = clock.runSeconds();
    while (client.bytesAvailable() < 2 && clock.runSeconds() < started + FarAway) pump.waitForEventsUntil(started + FarAway);
    EXPECT_EQ(client.bytesAvailable(), 2);
    EXPECT_LT(clock.runSeconds(), started + FarAway);
}

}  // namespace
}  // namespace tellaris::test
