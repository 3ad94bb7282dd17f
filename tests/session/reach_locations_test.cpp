/*
 * Tests the reach check, which calls loggers, reads their location code and then their clock, and
 * reports one outcome per requested row without downloading anything. The fake loggers are given
 * wrong clocks, codes, ports or scripted replies, and the tests compare the outcomes with the
 * number of commands each logger received. Outcomes come in the order of the rows, so outcomes[0]
 * belongs to row 1. A script gets the request frame and the count of that command so far, and
 * returns the bytes to send back.
 */
#include "session/link.h"
#include "session/reach_locations.h"
#include "session/retry_limits.h"
#include "session_fixture.h"

namespace tellaris::test {
namespace {

class ReachLocationsTest : public SessionTest {};

TEST_F(ReachLocationsTest, ReadsCodeAndClockAndNeitherDownloadsNorSetsTheClock) {
    FakeLogger& ahead = addLocation("Ahead");
    ahead.clock = {2026, 12, 18, 10, 7, 0, 0, 6};  // the PC reads 18-12-2026 10:00
    FakeLogger& behind = addLocation("Behind");
    behind.clock = {2026, 12, 17, 23, 58, 0, 0, 5};
    // The codes must match despite the extra zero, so a plain comparison of the texts would fail
    // here.
    location(2).LOCATIONCODE = "0102";  // the same code, written with a leading zero
    FakeLogger& other = addLocation("Other");
    // The code is reported in three digits, so the word 7 comes back as "007".
    other.setWord(3, 7);  // answers as location 007, the book says 103
    // Row 1 asks for time synchronisation and its clock is 7 minutes off, yet the SetClock count
    // below must stay 0.
    location(1).TIMESYNC = "1";

    const auto outcomes = ReachLocations(ctx, {1, 2, 3});
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_TRUE(outcomes[0].answered);
    EXPECT_EQ(outcomes[0].code, "101");
    EXPECT_TRUE(outcomes[0].codeMatches);
    EXPECT_EQ(outcomes[0].clock, "18-12-2026  10:07");
    EXPECT_EQ(outcomes[0].clockAheadMinutes, 7);
    EXPECT_TRUE(outcomes[1].codeMatches);
    // From 23:58 to midnight is 2 minutes and on to 10:00 another 600, so the logger is 602
    // minutes behind and the sign is negative.
    EXPECT_EQ(outcomes[1].clockAheadMinutes, -(60 * 10 + 2));  // across midnight
    EXPECT_EQ(outcomes[2].code, "007");
    EXPECT_FALSE(outcomes[2].codeMatches);
    for (int row : {1, 2, 3}) {
        EXPECT_EQ(logger(row).count(Command::SetClock), 0);
        EXPECT_EQ(logger(row).count(Command::ReadMemory), 1);  // the code only
        EXPECT_EQ(logger(row).count(Command::ReadTodaySize), 0);
        EXPECT_EQ(logger(row).count(Command::ReadClock), 1);
    }
    EXPECT_EQ(sockets.connectedNow(), 0);
}

TEST_F(ReachLocationsTest, LoggersThatDoNotAnswerSayWhy) {
    addLocation("Refusing").acceptsConnections = false;
    // An empty answer stands for silence. The code was read before the clock, so the outcome still
    // holds "102" although the row counts as not answered.
    addLocation("Silent").script[Command::ReadClock] = [](const std::string&, int) { return std::string(); };
    FakeLogger& damaged = addLocation("Damaged");
    damaged.script[Command::ReadMemory] = [&damaged](const std::string& frame, int) {
        return WithFault(damaged.modelAnswer(frame), Fault::Damaged);
    };
    FakeLogger& onceDamaged = addLocation("Damaged once");
    onceDamaged.script[Command::ReadClock] = [&onceDamaged](const std::string& frame, int count) {
        const std::string answer = onceDamaged.modelAnswer(frame);
        // Only the first clock reply is damaged. The second request gets a sound one, so the row
        // ends as answered, after two ReadClock commands and without the damaged flag.
        return count == 1 ? WithFault(answer, Fault::Damaged) : answer;
    };
    addLocation("No port");
    location(5).PORTNUMBER = "x";
    // Five rows with two connections force the check to work through them in turns; mostConnected
    // proves that the limit held.
    ctx.settings.MAXCONNECTIONS = 2;

    const auto outcomes = ReachLocations(ctx, {1, 2, 3, 4, 5});
    ASSERT_EQ(outcomes.size(), 5u);
    EXPECT_FALSE(outcomes[0].answered);
    EXPECT_NE(outcomes[0].failure.find("no connection"), std::string::npos) << outcomes[0].failure;
    EXPECT_FALSE(outcomes[1].answered);
    EXPECT_EQ(outcomes[1].code, "102");
    EXPECT_EQ(outcomes[1].failure, "no clock within 2 s");
    EXPECT_FALSE(outcomes[2].answered);
    EXPECT_EQ(outcomes[2].failure, "the location code replies stayed damaged");
    EXPECT_TRUE(outcomes[2].damaged);
    EXPECT_FALSE(outcomes[0].damaged || outcomes[1].damaged || outcomes[3].damaged || outcomes[4].damaged);
    // One first request plus five repeats makes six, after which the row is given up.
    EXPECT_EQ(logger(3).count(Command::ReadMemory), 1 + RetryLimits::LocationCode.damaged);  // as step 4 asks again
    EXPECT_TRUE(outcomes[3].answered) << outcomes[3].failure;
    EXPECT_EQ(logger(4).count(Command::ReadClock), 2);
    EXPECT_EQ(outcomes[4].failure, "PORTNUMBER 'x' is not a port 1 to 65535");
    // A row whose port cannot be used is not called at all, whereas Refusing was called and turned
    // down. The called flag keeps the two apart.
    EXPECT_FALSE(outcomes[4].called);
    EXPECT_TRUE(outcomes[0].called);
    EXPECT_LE(sockets.mostConnected, 2);
}

// The reach check asks again exactly where and as often as the session steps 3 to 6 do.
TEST_F(ReachLocationsTest, RepliesAreAskedAgainWithinTheLimitsOfTheSessionSteps) {
    addLocation("Code silent").script[Command::ReadMemory] = [](const std::string&, int) { return std::string(); };
    FakeLogger& codeNotFF = addLocation("Code not FF");
    // A fault is laid over the answer the model would give, so the reply differs from a right one
    // only in that fault.
    codeNotFF.script[Command::ReadMemory] = [&codeNotFF](const std::string& frame, int) {
        return WithFault(codeNotFF.modelAnswer(frame), Fault::NotFF);
    };
    FakeLogger& clockDamaged = addLocation("Clock damaged");
    clockDamaged.script[Command::ReadClock] = [&clockDamaged](const std::string& frame, int) {
        return WithFault(clockDamaged.modelAnswer(frame), Fault::Damaged);
    };
    FakeLogger& surplus = addLocation("Clock with a byte more");
    surplus.script[Command::ReadClock] = [&surplus](const std::string& frame, int) {
        return WithFault(surplus.modelAnswer(frame), Fault::OneByteMore);
    };

    const auto outcomes = ReachLocations(ctx, {1, 2, 3, 4});
    ASSERT_EQ(outcomes.size(), 4u);
    EXPECT_EQ(outcomes[0].failure, "no location code within 2 s");
    // One first request and three repeats make four in all.
    EXPECT_EQ(logger(1).count(Command::ReadMemory), 1 + RetryLimits::LocationCode.noReply);
    // Not beginning with 0xFF: step 4 waits for its deadline, then asks again as after no reply.
    EXPECT_EQ(outcomes[1].failure, "no location code within 2 s");
    EXPECT_EQ(logger(2).count(Command::ReadMemory), 1 + RetryLimits::LocationCode.noReply);
    EXPECT_EQ(outcomes[2].failure, "the clock replies stayed damaged");
    EXPECT_TRUE(outcomes[2].damaged);
    EXPECT_FALSE(outcomes[1].damaged) << "a reply not beginning with 0xFF is waited out as no reply";
    EXPECT_EQ(logger(3).count(Command::ReadClock), 1 + RetryLimits::Clock.damaged);
    EXPECT_EQ(outcomes[3].failure, "no clock within 2 s");  // a longer buffer never passes for a reply
    // A reply with a byte too many is waited out like silence, and the clock is not asked for a
    // second time after that. Only damaged clock replies are repeated.
    EXPECT_EQ(logger(4).count(Command::ReadClock), 1);
    // The counts above are written with these constants and would follow any change to them, so
    // their values are pinned here as plain numbers.
    EXPECT_EQ(RetryLimits::LocationCode.damaged, 5);
    EXPECT_EQ(RetryLimits::LocationCode.noReply, 3);
}

TEST_F(ReachLocationsTest, AnAddressThatCannotBeCalledSaysWhatIsWrongWithIt) {
    struct Case {
        const char* ip;
        const char* port;
        const char* failure;
    };
    // Each text names everything that is wrong with the address. An empty port is reported as
    // missing, while "0", a number above 65535 and one with a letter in it are quoted back as no
    // port.
    const Case cases[] = {
        {"", "", "no IP number and no port to call"},
        {"", "4001", "no IP number to call"},
        {"", "0", "no IP number to call, and PORTNUMBER '0' is not a port 1 to 65535"},
        {"127.0.0.1", "", "no port to call"},
        {"127.0.0.1", "70000", "PORTNUMBER '70000' is not a port 1 to 65535"},
        {"127.0.0.1", "40a", "PORTNUMBER '40a' is not a port 1 to 65535"},
    };
    std::vector<int> rows;
    for (const Case& c : cases) {
        addLocation(c.port);
        // The size is read before the push, so the first location gets row 1. Its address is then
        // overwritten with the values of the case.
        rows.push_back(static_cast<int>(rows.size()) + 1);
        location(rows.back()).IPNUMBER = c.ip;
        location(rows.back()).PORTNUMBER = c.port;
    }
    const auto outcomes = ReachLocations(ctx, rows);
    ASSERT_EQ(outcomes.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(std::string(cases[i].ip) + ":" + cases[i].port);
        EXPECT_FALSE(outcomes[i].called);
        EXPECT_FALSE(outcomes[i].answered);
        EXPECT_EQ(outcomes[i].failure, cases[i].failure);
    }
    // None of these addresses may lead to a connection, not even for a moment.
    EXPECT_EQ(sockets.mostConnected, 0);
}

}  // namespace
}  // namespace tellaris::test
