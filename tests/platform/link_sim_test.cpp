// The link routines on real sockets against tellaris-sim over loopback.
#include <gtest/gtest.h>

#include <iostream>

#include "fakes/fake_platform.h"
#include "fakes/more/bytes.h"
#include "fakes/more/sim_process.h"
#include "platform/qt/qt_event_pump.h"
#include "platform/qt/qt_socket.h"
#include "platform/qt_test_app.h"
#include "session/link.h"

namespace tellaris::test {
namespace {

// A fixed clock, number of days and memory size make the simulator's replies predictable to the
// byte.
const std::vector<std::string> FixedDay = {"--date", "2026-03-10", "--time",    "10:07",
                                           "--days", "2",          "--memsize", "4096"};

// Takes args by value, so the shared FixedDay stays as it is.
std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Puts the real Qt sockets and event pump into a test context whose other parts stay as
// TestContext sets them up. Tests start a simulator, connect a numbered socket and then read its
// ReceiveBuffer and AckSeen.
class LinkOnLoopback : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApp();
        // The factory must be in place before CreateSockets, which makes the sockets in Ws.
        t.ctx.platform.sockets = &factory;
        t.ctx.platform.events = &pump;
        // Three sockets, numbered 0 to 2; the GetSocketNr test fills all of them.
        t.ctx.settings.MAXCONNECTIONS = 3;
        CreateSockets(t.ctx);
    }
    // Closes the sockets while the factory and the pump still exist.
    void TearDown() override { CloseAllSockets(t.ctx); }

    // Connecting is asynchronous: connectTo starts it, and the events have to run before the state
    // changes. The result is false if the socket does not get there.
    bool Connect(int socket, int port) {
        t.ctx.run.Ws.at(socket)->socket->connectTo("127.0.0.1", port);
        return RunEventsUntil([&] { return t.ctx.run.Ws.at(socket)->socket->state() == Socket::StateConnected; });
    }
    // Sends a command on socket 0 and waits until its buffer holds `length` bytes.
    std::string Ask(int length, int cmd, int d5 = 0, int d4 = 0, int d3 = 0, int d2 = 0, int d1 = 0, int d0 = 0) {
        EXPECT_TRUE(SendCommand(t.ctx, *t.ctx.run.Ws.at(0), cmd, d5, d4, d3, d2, d1, d0));
        // Waits for at least this length, so surplus bytes can be in the result; callers compare
        // the whole reply. A failed expectation here does not end the test, and the caller then
        // gets whatever has arrived.
        EXPECT_TRUE(RunEventsUntil([&] {
            return static_cast<int>(t.ctx.run.Ws.at(0)->ReceiveBuffer.size()) >= length;
        })) << "command "
            << cmd << " got " << t.ctx.run.Ws.at(0)->ReceiveBuffer.size() << " bytes";
        return t.ctx.run.Ws.at(0)->ReceiveBuffer;
    }

    // Declared first because the pump is built on its clock.
    TestContext t;
    QtSocketFactory factory;
    QtEventPump pump{t.clock};
};

TEST_F(LinkOnLoopback, SessionOfCommandsGetsTheSimulatorsReplies) {
    SimProcess sim(With(FixedDay, {"--trace"}));
    ASSERT_TRUE(sim.ready()) << sim.failure();
    ASSERT_TRUE(Connect(0, sim.port(1)));

    // The arguments name the last address and then the first, low byte before high: 4, 0, 3, 0
    // reads addresses 3 to 4. The reply is two leading bytes, the data and a check byte, so 2 + 2
    // + 1 = 5.
    const std::string code = Ask(5, Command::ReadMemory, 0, 0, 4, 0, 3, 0);
    EXPECT_EQ(code, Bytes({0xFF, 0x03, 0x00, 0x65, 0xEB}));
    EXPECT_TRUE(ValidateCheck(code));

    const std::string clock = Ask(9, Command::ReadClock);
    ASSERT_EQ(clock.size(), 9u);
    // Year, month and day of the --date given to the simulator.
    EXPECT_EQ(clock.substr(4, 3), Bytes({26, 3, 10}));
    EXPECT_TRUE(ValidateCheck(clock));

    // Addresses 5 and 6 hold 0x10 0x00, high byte first: the 4096 of --memsize.
    EXPECT_EQ(Ask(5, Command::ReadMemory, 0, 0, 6, 0, 5, 0), Bytes({0xFF, 0x03, 0x10, 0x00, 0x9E}));

    // Addresses 0 to 0x01FF are 512 bytes, which makes a reply of 2 + 512 + 1 = 515.
    const std::string block = Ask(515, Command::ReadMemory, 0, 0, 0xFF, 0x01, 0x00, 0x00);
    ASSERT_EQ(block.size(), 515u);
    // The block must agree with the short reads: after the two leading bytes, address 3 is at
    // index 5, where 0x00 0x65 and then 0x10 0x00 appear again.
    EXPECT_EQ(block.substr(0, 9), Bytes({0xFF, 0x03, 0x06, 0x11, 0x00, 0x00, 0x65, 0x10, 0x00}));
    EXPECT_EQ(block.substr(9, 10), Bytes({0x1A, 0x03, 0x09, 0x00, 0x00, 0x17, 0x3B, 0x5F, 0x0F, 0x00}));
    EXPECT_TRUE(ValidateCheck(block));

    EXPECT_EQ(Ask(1, Command::SetClock, 11, 30, 26, 3, 10, 3), Bytes({0x06}));
    EXPECT_TRUE(t.ctx.run.Ws.at(0)->AckSeen);

    t.ctx.run.Ws.at(0)->socket->close();
    const std::string report = sim.stop();
    // Five frames of 11 bytes each make 55 in; the replies of 5, 9, 5, 515 and 1 bytes make 535
    // out.
    EXPECT_NE(report.find("served 1 connections, 5 commands, 55 bytes in, 535 bytes out"), std::string::npos) << report;
    const std::string trace = sim.stderrText();
    EXPECT_NE(trace.find("logger 1 <- FF FF 03 00 00 04 00 03 00 00 76\nlogger 1 -> FF 03 00 65 EB\n"),
              std::string::npos);
    EXPECT_NE(trace.find("logger 1 <- FF FF 02 00 00 00 00 00 00 00 70\n"), std::string::npos);
    std::cout << "--- tellaris-sim --trace ---\n" << trace;
}

TEST_F(LinkOnLoopback, SendCommandOnAnUnconnectedRealSocketClearsAndFails) {
    t.ctx.run.Ws.at(0)->ReceiveBuffer = "old";
    t.ctx.run.Ws.at(0)->AckSeen = true;
    // Even a send that fails empties the buffer and clears AckSeen first, so an old reply cannot
    // pass for the answer to this command.
    EXPECT_FALSE(SendCommand(t.ctx, *t.ctx.run.Ws.at(0), Command::ReadClock, 0, 0, 0, 0, 0, 0));
    EXPECT_TRUE(t.ctx.run.Ws.at(0)->ReceiveBuffer.empty());
    EXPECT_FALSE(t.ctx.run.Ws.at(0)->AckSeen);
}

TEST_F(LinkOnLoopback, GetSocketNrPassesOverConnectedAndFailedSockets) {
    // Three loggers in the order of their ports: one that behaves, one that refuses the connection
    // and one that closes after its clock reply.
    t.home.write("fleet.json", R"({"loggers": [{}, {"refuse": true}, {"close_after": "ReadClock"}]})");
    SimProcess sim(With(FixedDay, {"--scenario", (t.home.path() / "fleet.json").string()}));
    ASSERT_TRUE(sim.ready()) << sim.failure();

    ASSERT_TRUE(Connect(0, sim.port(1)));
    EXPECT_EQ(GetSocketNr(t.ctx), 1);

    // A refused connection keeps its socket until the session closes it.
    t.ctx.run.Ws.at(1)->socket->connectTo("127.0.0.1", sim.port(2));
    ASSERT_TRUE(RunEventsUntil([&] { return t.ctx.run.Ws.at(1)->socket->state() == Socket::StateError; }));
    EXPECT_EQ(GetSocketNr(t.ctx), 2);

    // So does a connection the logger closed.
    ASSERT_TRUE(Connect(2, sim.port(3)));
    ASSERT_TRUE(SendCommand(t.ctx, *t.ctx.run.Ws.at(2), Command::ReadClock, 0, 0, 0, 0, 0, 0));
    ASSERT_TRUE(RunEventsUntil([&] { return t.ctx.run.Ws.at(2)->socket->state() == Socket::StateError; }));
    // The reply that came before the close stays readable after the socket has gone into its error
    // state.
    EXPECT_EQ(t.ctx.run.Ws.at(2)->ReceiveBuffer.size(), 9u);
    // One socket is connected and two are in error, so none of the three is free.
    EXPECT_EQ(GetSocketNr(t.ctx), -1);
    EXPECT_FALSE(SendCommand(t.ctx, *t.ctx.run.Ws.at(2), Command::ReadClock, 0, 0, 0, 0, 0, 0));

    t.ctx.run.Ws.at(2)->socket->close();
    EXPECT_EQ(GetSocketNr(t.ctx), 2);
    CloseAllSockets(t.ctx);
    EXPECT_EQ(GetSocketNr(t.ctx), 0);
}

TEST_F(LinkOnLoopback, ReplyInPiecesIsAccumulatedInOrder) {
    t.home.write("fleet.json", R"({"loggers": [{"split": 5, "split_gap_ms": 15}]})");
    SimProcess sim(With(FixedDay, {"--scenario", (t.home.path() / "fleet.json").string()}));
    ASSERT_TRUE(sim.ready()) << sim.failure();
    ASSERT_TRUE(Connect(0, sim.port(1)));

    std::vector<std::string> seen;
    ASSERT_TRUE(SendCommand(t.ctx, *t.ctx.run.Ws.at(0), Command::ReadMemory, 0, 0, 0xFF, 0x01, 0x00, 0x00));
    ASSERT_TRUE(RunEventsUntil([&] {
        // Keeps each different state of the buffer as the pieces come in. Pieces that arrive
        // together count as one, so the test does not rely on their number.
        if (seen.empty() || seen.back() != t.ctx.run.Ws.at(0)->ReceiveBuffer)
            seen.push_back(t.ctx.run.Ws.at(0)->ReceiveBuffer);
        return t.ctx.run.Ws.at(0)->ReceiveBuffer.size() >= 515;
    }));
    const std::string whole = t.ctx.run.Ws.at(0)->ReceiveBuffer;
    EXPECT_EQ(whole.size(), 515u);
    EXPECT_TRUE(ValidateCheck(whole));
    // Each earlier state must be a prefix of the whole reply; the empty buffer seen before the
    // first piece passes as well.
    for (const std::string& part : seen) EXPECT_EQ(whole.compare(0, part.size(), part), 0);
}

TEST_F(LinkOnLoopback, SurplusByteMakesTheBufferLongerThanTheReply) {
    t.home.write("fleet.json", R"({"loggers": [{"surplus_byte": true}]})");
    SimProcess sim(With(FixedDay, {"--scenario", (t.home.path() / "fleet.json").string()}));
    ASSERT_TRUE(sim.ready()) << sim.failure();
    ASSERT_TRUE(Connect(0, sim.port(1)));

    // Waits for six bytes, one more than the reply has, so that the extra one is surely in the
    // buffer.
    const std::string reply = Ask(6, Command::ReadMemory, 0, 0, 4, 0, 3, 0);
    EXPECT_EQ(reply, Bytes({0xFF, 0x03, 0x00, 0x65, 0xEB, 0xAA}));
    // The first five bytes are a good reply, but the check takes in the whole buffer and fails on
    // the sixth.
    EXPECT_FALSE(ValidateCheck(reply));
}

TEST_F(LinkOnLoopback, DamagedReplyIsRejectedAndTheRepeatPasses) {
    t.home.write("fleet.json", R"({"loggers": [{"damage_check": ["ReadMemory"], "damage_times": 1}]})");
    SimProcess sim(With(FixedDay, {"--scenario", (t.home.path() / "fleet.json").string()}));
    ASSERT_TRUE(sim.ready()) << sim.failure();
    ASSERT_TRUE(Connect(0, sim.port(1)));

    const std::string first = Ask(5, Command::ReadMemory, 0, 0, 4, 0, 3, 0);
    ASSERT_EQ(first.size(), 5u);
    // The data arrives intact and the check byte alone is wrong, so nothing but ValidateCheck
    // tells this reply from a good one.
    EXPECT_EQ(first.substr(0, 4), Bytes({0xFF, 0x03, 0x00, 0x65}));
    EXPECT_FALSE(ValidateCheck(first));
    const std::string second = Ask(5, Command::ReadMemory, 0, 0, 4, 0, 3, 0);
    EXPECT_EQ(second, Bytes({0xFF, 0x03, 0x00, 0x65, 0xEB}));
    EXPECT_TRUE(ValidateCheck(second));
}

TEST_F(LinkOnLoopback, AcknowledgeCountsOnlyAtTheStartOfTheBuffer) {
    SimProcess sim(FixedDay);
    ASSERT_TRUE(sim.ready()) << sim.failure();
    ASSERT_TRUE(Connect(0, sim.port(1)));

    // A clock reply and then an acknowledge in one buffer: the 6 is not first.
    ASSERT_TRUE(SendCommand(t.ctx, *t.ctx.run.Ws.at(0), Command::ReadClock, 0, 0, 0, 0, 0, 0));
    // Sent directly on the socket, because SendCommand would empty the buffer and the acknowledge
    // would then come first.
    ASSERT_TRUE(t.ctx.run.Ws.at(0)->socket->send(LinkFrame(Command::SetClock, 11, 30, 26, 3, 10, 3)));
    // Nine bytes of clock reply and one of acknowledge.
    ASSERT_TRUE(RunEventsUntil([&] { return t.ctx.run.Ws.at(0)->ReceiveBuffer.size() >= 10; }));
    EXPECT_EQ(t.ctx.run.Ws.at(0)->ReceiveBuffer.back(), '\x06');
    EXPECT_FALSE(t.ctx.run.Ws.at(0)->AckSeen);

    Ask(1, Command::SetClock, 11, 31, 26, 3, 10, 3);
    EXPECT_TRUE(t.ctx.run.Ws.at(0)->AckSeen);
}

TEST_F(LinkOnLoopback, LoggerThatNeverAcknowledgesLeavesAckSeenClear) {
    t.home.write("fleet.json", R"({"loggers": [{"no_ack": true}]})");
    SimProcess sim(With(FixedDay, {"--scenario", (t.home.path() / "fleet.json").string()}));
    ASSERT_TRUE(sim.ready()) << sim.failure();
    ASSERT_TRUE(Connect(0, sim.port(1)));

    ASSERT_TRUE(SendCommand(t.ctx, *t.ctx.run.Ws.at(0), Command::SetClock, 11, 30, 26, 3, 10, 3));
    // The clock reply that follows shows the set time, so the SetClock was handled before it.
    ASSERT_TRUE(t.ctx.run.Ws.at(0)->socket->send(LinkFrame(Command::ReadClock, 0, 0, 0, 0, 0, 0)));
    ASSERT_TRUE(RunEventsUntil([&] { return t.ctx.run.Ws.at(0)->ReceiveBuffer.size() >= 9; }));
    // 11:30 in place of the 10:07 the simulator started with. An acknowledge would have stood
    // before these bytes and shifted them.
    EXPECT_EQ(t.ctx.run.Ws.at(0)->ReceiveBuffer.substr(0, 4), Bytes({0xFF, 0x02, 11, 30}));
    EXPECT_FALSE(t.ctx.run.Ws.at(0)->AckSeen);
}

}  // namespace
}  // namespace tellaris::test
