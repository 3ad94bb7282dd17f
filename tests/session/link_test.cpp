/*
 * Tests the layer that talks to the loggers over a pool of sockets: building command frames,
 * sending them, collecting replies and choosing or closing sockets. The fixture creates a pool of
 * five connections on fake sockets, and the tests set a socket's state or let bytes arrive by
 * hand. They then look at the Connection with the same index, whose ReceiveBuffer and AckSeen are
 * filled by arrivals and cleared by SendCommand. Frames and check bytes are also tested on their
 * own, without a pool.
 */
#include "session/link.h"

#include <gtest/gtest.h>

#include "fakes/fake_platform.h"
#include "fakes/more/bytes.h"
#include "fakes/more/fake_socket.h"

namespace tellaris::test {
namespace {

// A reply frame of the given data with a correct check byte.
std::string Reply(const std::string& data) {
    // The last byte starts as a zero placeholder, so the frame already has its full length when
    // the check byte is worked out and put in its place.
    std::string reply = Bytes({0xFF, 0x00}) + data + '\0';
    reply.back() = static_cast<char>(CheckByte(reply));
    return reply;
}

struct LinkFixture : ::testing::Test {
    LinkFixture() {
        t.ctx.platform.sockets = &factory;
        // CreateSockets takes the size of the pool from MAXCONNECTIONS, so both this and the
        // socket factory must be set before the call.
        t.ctx.settings.MAXCONNECTIONS = 5;
        CreateSockets(t.ctx);
    }
    FakeSocket& socket(int k) { return *factory.made.at(k); }
    Connection& link(int k) { return *t.ctx.run.Ws.at(k); }

    TestContext t;
    FakeSocketFactory factory;
};

TEST(LinkFrameTest, BuildsTheElevenByteFrameWithItsCheckByte) {
    struct Case {
        int cmd, d5, d4, d3, d2, d1, d0;
        std::string frame;
    };
    // Each frame is two 0xFF bytes, the command, D5 down to D0, a zero and the check byte. In the
    // second row D3 = 4 and D1 = 3 therefore land in the sixth and eighth bytes.
    const Case cases[] = {
        {2, 0, 0, 0, 0, 0, 0, Bytes({0xFF, 0xFF, 0x02, 0, 0, 0, 0, 0, 0, 0, 0x70})},
        {3, 0, 0, 4, 0, 3, 0, Bytes({0xFF, 0xFF, 0x03, 0, 0, 0x04, 0, 0x03, 0, 0, 0x76})},
        {0, 0, 0, 0, 0, 0, 0, Bytes({0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0x72})},
        // A memory block 512..1023: end low/high in D3/D2, start low/high in D1/D0.
        {3, 0, 0, 0xFF, 0x03, 0x00, 0x02, Bytes({0xFF, 0xFF, 0x03, 0, 0, 0xFF, 0x03, 0x00, 0x02, 0, 0x8F})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LinkFrame(c.cmd, c.d5, c.d4, c.d3, c.d2, c.d1, c.d0), c.frame) << "command " << c.cmd;
    }
}

// A value that does not fit is refused rather than cut to its low byte, which would turn 256 into
// 0 and ask the logger for something else.
TEST(LinkFrameTest, ValueOutsideAByteIsRefused) {
    EXPECT_THROW(LinkFrame(3, 0, 0, 256, 0, 0, 0), std::out_of_range);
    EXPECT_THROW(LinkFrame(-1, 0, 0, 0, 0, 0, 0), std::out_of_range);
}

TEST_F(LinkFixture, SendCommandOnAConnectedSocketSendsOneFrame) {
    socket(1).stateValue = Socket::StateConnected;
    EXPECT_TRUE(SendCommand(t.ctx, link(1), Command::ReadClock, 0, 0, 0, 0, 0, 0));
    ASSERT_EQ(socket(1).sent.size(), 1u);
    EXPECT_EQ(socket(1).sent[0], LinkFrame(2, 0, 0, 0, 0, 0, 0));
}

TEST_F(LinkFixture, SendCommandOnAnUnconnectedSocketSendsNothingButStillClears) {
    for (int state : {Socket::StateClosed, 6, Socket::StateError}) {
        socket(2).stateValue = state;
        // Leftovers of an earlier exchange are planted so that the clearing shows. If they stayed,
        // an old reply could be taken for the answer to a later command.
        link(2).ReceiveBuffer = "old";
        link(2).AckSeen = true;
        EXPECT_FALSE(SendCommand(t.ctx, link(2), Command::ReadClock, 0, 0, 0, 0, 0, 0)) << "state " << state;
        EXPECT_TRUE(link(2).ReceiveBuffer.empty());
        EXPECT_FALSE(link(2).AckSeen);
        EXPECT_TRUE(socket(2).sent.empty());
    }
}

TEST_F(LinkFixture, SendCommandWithABadValueFailsByTheErrorRule) {
    socket(0).stateValue = Socket::StateConnected;
    link(0).ReceiveBuffer = "old";
    // The 300 does not fit in a byte. SendCommand turns that into a false result and one shown
    // message instead of letting an exception out, and the buffer is cleared all the same.
    EXPECT_FALSE(SendCommand(t.ctx, link(0), Command::ReadMemory, 0, 0, 300, 0, 0, 0));
    EXPECT_TRUE(link(0).ReceiveBuffer.empty());
    EXPECT_TRUE(socket(0).sent.empty());
    EXPECT_FALSE(SendCommand(t.ctx, link(0), Command::ReadClock, -1, 0, 0, 0, 0, 0));
    EXPECT_EQ(t.messages.shown.size(), 2u);

    // With SwitchA on, the same kind of failure still returns false and sends nothing, but the
    // count of shown messages stays at 2.
    t.ctx.settings.SwitchA = true;
    EXPECT_FALSE(SendCommand(t.ctx, link(0), Command::ReadClock, 0, 0, 0, 0, 0, 256));
    EXPECT_EQ(t.messages.shown.size(), 2u);
    EXPECT_TRUE(socket(0).sent.empty());
}

TEST_F(LinkFixture, GetSocketNrGivesTheLowestFreeSocket) {
    EXPECT_EQ(GetSocketNr(t.ctx), 0);
    socket(0).stateValue = Socket::StateConnected;
    socket(1).stateValue = 6;
    EXPECT_EQ(GetSocketNr(t.ctx), 2);
    // A socket in the error state is not free either. With all five in some state other than
    // closed the result is -1, until closing socket 3 makes it the lowest free one.
    socket(2).stateValue = Socket::StateError;
    socket(3).stateValue = Socket::StateConnected;
    socket(4).stateValue = 4;
    EXPECT_EQ(GetSocketNr(t.ctx), -1);
    socket(3).close();
    EXPECT_EQ(GetSocketNr(t.ctx), 3);
}

TEST_F(LinkFixture, CloseAllSocketsFreesEveryBusySocket) {
    socket(0).stateValue = Socket::StateConnected;
    socket(3).stateValue = Socket::StateError;
    CloseAllSockets(t.ctx);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(socket(k).state(), Socket::StateClosed) << k;
    // Both busy sockets are closed once each, the one in the error state included, and a socket
    // that was already closed gets no further close call.
    EXPECT_EQ(socket(0).closeCalls + socket(3).closeCalls, 2);
    EXPECT_EQ(socket(1).closeCalls, 0);
}

TEST_F(LinkFixture, ArrivingPiecesAreAppendedInOrderAndEventsRunOncePerArrival) {
    const std::string reply = Reply(Bytes({0x01, 0x2C}));
    // The reply is five bytes long and arrives as 2, 1 and 2 bytes. It passes the check only when
    // whole, and the three arrivals give three event runs.
    socket(1).arrive(reply.substr(0, 2));
    socket(1).arrive(reply.substr(2, 1));
    EXPECT_EQ(link(1).ReceiveBuffer, reply.substr(0, 3));
    socket(1).arrive(reply.substr(3));
    EXPECT_EQ(link(1).ReceiveBuffer, reply);
    EXPECT_TRUE(ValidateCheck(link(1).ReceiveBuffer));
    EXPECT_EQ(t.events.count, 3);
    EXPECT_TRUE(link(0).ReceiveBuffer.empty());
}

TEST_F(LinkFixture, APeerThatKeepsSendingCannotFillTheMemory) {
    const std::string head = Bytes({0x06}) + std::string(99, 'x');
    socket(1).arrive(head);
    // This offers 4 MiB after the 100 bytes of the head. The buffer stops exactly at its limit and
    // keeps its beginning, so it is the later bytes that are dropped.
    for (int k = 0; k < 64; ++k) socket(1).arrive(std::string(64 * 1024, 'y'));
    const std::string& buffer = link(1).ReceiveBuffer;
    EXPECT_EQ(buffer.size(), ReceiveBufferLimit);
    EXPECT_GT(ReceiveBufferLimit, 16u * 511 + 20);  // longer than any reply, so it never passes for one
    EXPECT_EQ(buffer.substr(0, head.size()), head);
    EXPECT_TRUE(link(1).AckSeen);
    EXPECT_TRUE(socket(1).pending.empty());  // drained all the same
}

TEST_F(LinkFixture, AnArrivalWithNoBytesChangesNothing) {
    link(1).ReceiveBuffer = "x";
    // The handler is called directly with nothing pending, so neither the buffer nor the event
    // count may move.
    OnDataArrival(t.ctx, link(1));
    EXPECT_EQ(link(1).ReceiveBuffer, "x");
    EXPECT_EQ(t.events.count, 0);
}

TEST_F(LinkFixture, AcknowledgeIsNoticedOnlyAtTheStartOfTheBuffer) {
    socket(0).arrive(Bytes({0x06}));
    EXPECT_TRUE(link(0).AckSeen);

    socket(1).arrive(Bytes({0xFF, 0x06}));
    EXPECT_FALSE(link(1).AckSeen);
    // This piece is itself 0x06, but the buffer begins with 0xFF, so it is no acknowledge.
    socket(1).arrive(Bytes({0x06}));
    EXPECT_FALSE(link(1).AckSeen);

    // Once the buffer begins with it, a later arrival still finds it.
    socket(2).arrive(Bytes({0x06}));
    // Resetting the flag by hand shows that each arrival looks at the first byte of the whole
    // buffer, not of the new piece, which is 0x00 here.
    link(2).AckSeen = false;
    socket(2).arrive(Bytes({0x00}));
    EXPECT_TRUE(link(2).AckSeen);
}

TEST_F(LinkFixture, ValidateCheckKeepsSoundRepliesAndRejectsDamagedOnes) {
    const std::string good = Reply(Bytes({0x00, 0x65}));
    std::string damaged = good;
    damaged.back() = static_cast<char>(damaged.back() ^ 0x01);
    std::string dataDamaged = good;
    dataDamaged[3] = static_cast<char>(dataDamaged[3] ^ 0x40);
    std::string badHead = good;
    badHead[0] = 0x06;

    EXPECT_TRUE(ValidateCheck(good));
    EXPECT_TRUE(ValidateCheck(Reply(std::string(512, '\xAB'))));
    EXPECT_FALSE(ValidateCheck(damaged));
    EXPECT_FALSE(ValidateCheck(dataDamaged));
    EXPECT_FALSE(ValidateCheck(badHead));
    EXPECT_FALSE(ValidateCheck(""));
    // Byte 2 is not interpreted, but the check covers it.
    std::string otherSecond = Bytes({0xFF, 0x7E, 0x00, 0x65, 0x00});
    // The check byte is worked out again after the second byte was changed; with the old one the
    // frame would not test the second byte alone.
    otherSecond.back() = static_cast<char>(CheckByte(otherSecond));
    EXPECT_TRUE(ValidateCheck(otherSecond));
}

TEST_F(LinkFixture, ThePoolHasOneConnectionPerSocketAndGrowsOnlyWhenAsked) {
    EXPECT_EQ(t.ctx.run.Ws.size(), 5);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(link(k).index, k);
    // A second call with the same MAXCONNECTIONS makes no new sockets. Raising it to 7 adds to the
    // pool.
    CreateSockets(t.ctx);
    EXPECT_EQ(t.ctx.run.Ws.size(), 5);
    EXPECT_EQ(factory.made.size(), 5u);
    t.ctx.settings.MAXCONNECTIONS = 7;
    CreateSockets(t.ctx);
    EXPECT_EQ(t.ctx.run.Ws.size(), 7);
}

TEST_F(LinkFixture, ASocketASessionHoldsIsNeverGivenToAnother) {
    LocationSession& ses = t.ctx.run.session(1);
    t.ctx.table.LocationCount = 1;
    // Taking the connection gives it to the session, and from then on GetSocketNr passes over it
    // whatever its state.
    ses.connection = t.ctx.run.Ws.take(GetSocketNr(t.ctx));
    EXPECT_EQ(ses.SocketIndex(), 0);
    EXPECT_EQ(GetSocketNr(t.ctx), 1);  // socket 0 is still closed, but held
    socket(0).stateValue = Socket::StateConnected;
    // Closing all sockets also takes the connection back from the session, whose index becomes -1,
    // so socket 0 can be given out again.
    CloseAllSockets(t.ctx);
    EXPECT_EQ(ses.SocketIndex(), -1);
    EXPECT_EQ(socket(0).state(), Socket::StateClosed);
    EXPECT_EQ(GetSocketNr(t.ctx), 0);
}

}  // namespace
}  // namespace tellaris::test
