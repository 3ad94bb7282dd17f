/*
 * Runs whole polling sessions against scripted fake loggers and checks what each protocol step
 * does when replies are damaged, late, missing or inconsistent. A test adds locations, shapes a
 * logger's clock, memory or script, calls run() or StartConnect, and then reads the list columns,
 * the session fields, the log and the frames the logger recorded. The large fault table drives one
 * parameterized test over two rounds, while the tests after it cover single steps such as setting
 * the clock, checking the size of today's counts and reading memory blocks. The order is fixed:
 * scripts and settings must be in place before the run starts, because the assertions look at what
 * is left after it.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "session/link.h"
#include "session/step_support.h"
#include "core/list_cell.h"
#include "session/run_loop.h"
#include "session_fixture.h"

namespace tellaris::test {
namespace {

// The cast keeps a byte above 127 from turning negative where char is signed, which would spoil
// the address sums below. at() throws on a frame that is too short, so a malformed request fails
// the test instead of reading past the end.
int Byte(const std::string& frame, int i) { return static_cast<unsigned char>(frame.at(i)); }

// A ReadMemory frame's start and end addresses.
int StartOf(const std::string& frame) { return Byte(frame, 7) + 256 * Byte(frame, 8); }
// Both addresses are sent low byte first, with the end ahead of the start. The block 512 to 1023
// has 255 and 3 at bytes 5 and 6 (255 + 256 * 3) and 0 and 2 at bytes 7 and 8.
int EndOf(const std::string& frame) { return Byte(frame, 5) + 256 * Byte(frame, 6); }

// How often the logger was sent this command (for ReadMemory: for this start and end address).
int Sent(const FakeLogger& lg, int command, int start = -1, int end = -1) {
    int n = 0;
    for (const std::string& f : lg.frames) {
        if (Byte(f, 2) != command) continue;
        // Location code, memory size, data blocks and today's pointer are all fetched with
        // ReadMemory, so the address pair is what tells these requests apart. Calling this for
        // ReadMemory with the default -1 gives 0, since no address read from a frame is negative.
        if (command == Command::ReadMemory && (StartOf(f) != start || EndOf(f) != end)) continue;
        ++n;
    }
    return n;
}

// One row of the fault table: which request goes wrong, in what way, and what the session must
// show for it. Rows use designated initializers, which C++ accepts only in the order of
// declaration, so a new field has to be placed where the rows can name it in that order.
struct FaultCase {
    const char* name;
    bool today = false;     // counts of today instead of the memory
    bool timeSync = false;  // TIMESYNC "1"
    int command;
    int start = -1, end = -1;  // ReadMemory addresses, else -1
    // With 2, the first call in a round is still answered well. ClockAfterSetDamaged uses this to
    // let the read before the clock setting pass and to damage those after it: 1 good read and 6
    // damaged ones make its 7 expected sends.
    int fromCall = 1;          // the fault hits this call of the command and every later one (in each round)
    Fault fault;
    int expectedSends;  // of that command, per round
    Column markColumn;
    // The complete text of markColumn once both rounds have failed. It need not be an error sign:
    // when the block at 512 fails, BufCnt still shows the "512" of the one block read before it.
    const char* mark;
    // The failure line of round 2, after "North - 101" (or after "North" when it begins with "-").
    const char* logLine = "";
    // The request named by command is answered properly here, and mark and logLine belong to the
    // step that follows it. DropBeforeClock, for instance, drops after the location code at
    // addresses 3 to 4 and expects the failure of asking for the date. The row's fault has no
    // effect.
    bool drop = false;  // instead of the fault, the connection drops after the reply to call fromCall
};

// The send counts pin down the retry limit of each step and kind of fault, so a change to a limit
// shows up here. A silent memory size is asked for once, one that is NotFF 3 times and a damaged
// one 6 times. Rows without a logLine expect the failure to leave nothing about the location in
// the log.
const FaultCase FaultCases[] = {
    {.name = "CodeDamaged",
     .command = Command::ReadMemory,
     .start = 3,
     .end = 4,
     .fault = Fault::Damaged,
     .expectedSends = 6,
     .markColumn = Column::LocCode,
     .mark = "-"},
    {.name = "CodeSilent",
     .command = Command::ReadMemory,
     .start = 3,
     .end = 4,
     .fault = Fault::Silence,
     .expectedSends = 4,
     .markColumn = Column::LocCode,
     .mark = "-",
     .logLine = " Receiving location code failed! ("},
    {.name = "CodeNotFF",
     .command = Command::ReadMemory,
     .start = 3,
     .end = 4,
     .fault = Fault::NotFF,
     .expectedSends = 4,
     .markColumn = Column::LocCode,
     .mark = "-",
     .logLine = " Receiving location code failed! ("},
    {.name = "CodeTooLong",
     .command = Command::ReadMemory,
     .start = 3,
     .end = 4,
     .fault = Fault::OneByteMore,
     .expectedSends = 4,
     .markColumn = Column::LocCode,
     .mark = "-",
     .logLine = " Receiving location code failed! ("},
    {.name = "ClockDamaged",
     .command = Command::ReadClock,
     .fault = Fault::Damaged,
     .expectedSends = 6,
     .markColumn = Column::DateTime,
     .mark = "?"},
    {.name = "ClockSilent",
     .command = Command::ReadClock,
     .fault = Fault::Silence,
     .expectedSends = 1,
     .markColumn = Column::DateTime,
     .mark = "??",
     .logLine = " Receiving date/time failed! ("},
    {.name = "ClockNotFF",
     .command = Command::ReadClock,
     .fault = Fault::NotFF,
     .expectedSends = 1,
     .markColumn = Column::DateTime,
     .mark = "??",
     .logLine = " Receiving date/time failed! ("},
    {.name = "SetClockNotAcknowledged",
     .timeSync = true,
     .command = Command::SetClock,
     .fault = Fault::Silence,
     .expectedSends = 6,
     .markColumn = Column::MemSize,
     .mark = "-",
     .logLine = " Not ACK received for set Date/time! ("},
    {.name = "ClockAfterSetDamaged",
     .timeSync = true,
     .command = Command::ReadClock,
     .fromCall = 2,
     .fault = Fault::Damaged,
     .expectedSends = 7,
     .markColumn = Column::DateTime,
     .mark = "?"},
    {.name = "ClockAfterSetSilent",
     .timeSync = true,
     .command = Command::ReadClock,
     .fromCall = 2,
     .fault = Fault::Silence,
     .expectedSends = 2,
     .markColumn = Column::DateTime,
     .mark = "??",
     .logLine = " Receiving date/time after set date/time failed! ("},
    {.name = "MemSizeDamaged",
     .command = Command::ReadMemory,
     .start = 5,
     .end = 6,
     .fault = Fault::Damaged,
     .expectedSends = 6,
     .markColumn = Column::MemSize,
     .mark = "?"},
    {.name = "MemSizeNotFF",
     .command = Command::ReadMemory,
     .start = 5,
     .end = 6,
     .fault = Fault::NotFF,
     .expectedSends = 3,
     .markColumn = Column::MemSize,
     .mark = "?"},
    {.name = "MemSizeSilent",
     .command = Command::ReadMemory,
     .start = 5,
     .end = 6,
     .fault = Fault::Silence,
     .expectedSends = 1,
     .markColumn = Column::MemSize,
     .mark = "??",
     .logLine = " Receiving memsize failed! ("},
    {.name = "BlockDamaged",
     .command = Command::ReadMemory,
     .start = 512,
     .end = 1023,
     .fault = Fault::Damaged,
     .expectedSends = 6,
     .markColumn = Column::BufCnt,
     .mark = "512"},
    {.name = "BlockNotFF",
     .command = Command::ReadMemory,
     .start = 512,
     .end = 1023,
     .fault = Fault::NotFF,
     .expectedSends = 6,
     .markColumn = Column::BufCnt,
     .mark = "512"},
    {.name = "BlockSilent",
     .command = Command::ReadMemory,
     .start = 512,
     .end = 1023,
     .fault = Fault::Silence,
     .expectedSends = 3,
     .markColumn = Column::BufCnt,
     .mark = "512",
     .logLine = " receiving datablock with startaddress 512 failed ("},
    {.name = "PointerDamaged",
     .command = Command::ReadMemory,
     .start = 0,
     .end = 1,
     .fault = Fault::Damaged,
     .expectedSends = 3,
     .markColumn = Column::DF,
     .mark = ""},
    {.name = "PointerNotFF",
     .command = Command::ReadMemory,
     .start = 0,
     .end = 1,
     .fault = Fault::NotFF,
     .expectedSends = 3,
     .markColumn = Column::DF,
     .mark = ""},
    {.name = "PointerSilent",
     .command = Command::ReadMemory,
     .start = 0,
     .end = 1,
     .fault = Fault::Silence,
     .expectedSends = 1,
     .markColumn = Column::DF,
     .mark = "",
     .logLine = " receiving pointer for today failed ("},
    {.name = "TodaySizeDamaged",
     .today = true,
     .command = Command::ReadTodaySize,
     .fault = Fault::Damaged,
     .expectedSends = 2,
     .markColumn = Column::BufCnt,
     .mark = "-"},
    {.name = "TodaySizeNotFF",
     .today = true,
     .command = Command::ReadTodaySize,
     .fault = Fault::NotFF,
     .expectedSends = 4,
     .markColumn = Column::BufCnt,
     .mark = "-"},
    {.name = "TodaySizeSilent",
     .today = true,
     .command = Command::ReadTodaySize,
     .fault = Fault::Silence,
     .expectedSends = 1,
     .markColumn = Column::BufCnt,
     .mark = "",
     .logLine = " Receiving size for TDO failed! ("},
    {.name = "TodayDataDamaged",
     .today = true,
     .command = Command::ReadTodayData,
     .fault = Fault::Damaged,
     .expectedSends = 6,
     .markColumn = Column::BufCnt,
     .mark = ""},
    {.name = "TodayDataNotFF",
     .today = true,
     .command = Command::ReadTodayData,
     .fault = Fault::NotFF,
     .expectedSends = 6,
     .markColumn = Column::BufCnt,
     .mark = ""},
    {.name = "TodayDataSilent",
     .today = true,
     .command = Command::ReadTodayData,
     .fault = Fault::Silence,
     .expectedSends = 1,
     .markColumn = Column::BufCnt,
     .mark = "",
     .logLine = " Receiving TDO data failed! ("},
    // A connection that drops: the next request cannot be sent before its deadline.
    {.name = "DropBeforeClock",
     .command = Command::ReadMemory,
     .start = 3,
     .end = 4,
     .fault = Fault::Silence,
     .expectedSends = 1,
     .markColumn = Column::DateTime,
     .mark = "-",
     .logLine = " Ask for date/time failed! (",
     .drop = true},
    {.name = "DropBeforeSetClock",
     .timeSync = true,
     .command = Command::ReadClock,
     .fault = Fault::Silence,
     .expectedSends = 1,
     .markColumn = Column::SetDateTime,
     .mark = "-",
     .logLine = " Set date/time failed! (",
     .drop = true},
    {.name = "DropBeforeClockAfterSet",
     .timeSync = true,
     .command = Command::SetClock,
     .fault = Fault::Silence,
     .expectedSends = 1,
     .markColumn = Column::DateTime,
     .mark = "-",
     .logLine = " Ask date/time after set date/time failed! (",
     .drop = true},
    {.name = "DropBeforeMemSize",
     .command = Command::ReadClock,
     .fault = Fault::Silence,
     .expectedSends = 1,
     .markColumn = Column::MemSize,
     .mark = "-",
     .logLine = " ask for memsize failed! (",
     .drop = true},
    {.name = "DropBeforeTodaySize",
     .today = true,
     .command = Command::ReadMemory,
     .start = 5,
     .end = 6,
     .fault = Fault::Silence,
     .expectedSends = 1,
     .markColumn = Column::BufCnt,
     .mark = "",
     .logLine = " ask for size TDO failed! (",
     .drop = true},
    {.name = "DropBeforeTodayData",
     .today = true,
     .command = Command::ReadTodaySize,
     .fault = Fault::Silence,
     .expectedSends = 1,
     .markColumn = Column::BufCnt,
     .mark = "-",
     .logLine = " ask for TDO data failed! (",
     .drop = true},
    {.name = "DropBeforeBlock",
     .command = Command::ReadMemory,
     .start = 5,
     .end = 6,
     .fault = Fault::Silence,
     .expectedSends = 1,
     .markColumn = Column::BufCnt,
     .mark = "",
     .logLine = "-101 ask datablock with startaddress 0 failed (",  // this line joins name and code with a bare "-"
     .drop = true},
    {.name = "DropBeforePointer",
     .command = Command::ReadMemory,
     .start = 1024,
     .end = 1535,
     .fault = Fault::Silence,
     .expectedSends = 1,
     .markColumn = Column::BufCnt,
     .mark = "1024",
     .logLine = " ask pointer for today failed! (",
     .drop = true},
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// FaultCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

// Each case with the pause of every visit as loggers in the field know it, and without pauses.
class FaultTest : public SessionTest, public ::testing::WithParamInterface<std::tuple<FaultCase, int>> {};

// Lets the fault recur in both rounds at one logger and compares sends, marks, session state and
// log with the row. A healthy second location shows that the failure stays confined to the first.
TEST_P(FaultTest, RetriesWithinItsLimitThenFailsTheSessionWithItsMark) {
    const FaultCase& c = std::get<0>(GetParam());
    ctx.settings.STEPPAUSE = static_cast<std::int16_t>(std::get<1>(GetParam()));
    ctx.settings.SwitchTDO = c.today;
    // Gives the failing location two rounds. The doubled send count, the FailCount of 2 and the
    // "2)" that ends the log line below all depend on this value.
    ctx.settings.REDIAL = 2;
    FakeLogger& lg = addLocation("North");
    SetTodayCounts(lg, 10, 0, 15);
    location(1).TIMESYNC = c.timeSync ? "1" : "0";
    int round = 0;
    int callsBefore = 0;  // of the command in the rounds before this one
    lg.script[c.command] = [&](const std::string& frame, int) {
        const std::string reply = lg.modelAnswer(frame);
        // Other ReadMemory requests must get their true answers, or the session would fail before
        // it reaches the step under test.
        if (c.command == Command::ReadMemory && (StartOf(frame) != c.start || EndOf(frame) != c.end)) return reply;
        // Calls are counted anew in each round, so that fromCall means the same in both. The first
        // matching request of a new round stores how many came before it.
        if (round != ctx.run.Round) {
            round = ctx.run.Round;
            // The current frame is already in the logger's list when the script runs, hence the 1
            // taken off. If round 1 had 6 sends, the first call of round 2 finds 7, stores 6 and
            // gets call number 1 below.
            callsBefore = Sent(lg, c.command, c.start, c.end) - 1;
        }
        const int call = Sent(lg, c.command, c.start, c.end) - callsBefore;
        if (c.drop) {
            // call counts one address pair, but count() is asked by command alone, so the drop
            // point has to be given in its terms. The reply is still returned unchanged, and the
            // connection goes down after it.
            if (call == c.fromCall) lg.dropAfterCall = lg.count(c.command);
            return reply;
        }
        return call >= c.fromCall ? WithFault(reply, c.fault) : reply;
    };
    if (c.drop) {
        lg.dropAfter = c.command;
        lg.dropAfterCall = 0;  // set by the script at the call that drops
    }
    // A second logger behind it still has its session.
    FakeLogger& south = addLocation("South");
    SetTodayCounts(south, 10, 0, 15);
    StoreDays(south, {DayRecord(26, 12, 17, 0, 0, 23, 59, 60), DayRecord(26, 12, 18, 0, 0, 10, 0, 60)});
    run();

    // A session that used up its retries in round 1 must start round 2 with the full number again,
    // so the sends are exactly double.
    EXPECT_EQ(Sent(lg, c.command, c.start, c.end), 2 * c.expectedSends);
    EXPECT_EQ(column(1, c.markColumn), c.mark);
    EXPECT_EQ(column(1, Column::TotalOK), "-");
    EXPECT_EQ(column(1, Column::Connect), "-");
    EXPECT_EQ(session(1).FailCount, 2);
    EXPECT_EQ(session(1).outcome, Outcome::CalledAgain);
    // The recorded step has to lie among the working steps, from TakeSocket up to but not
    // including Succeeded.
    EXPECT_GE(session(1).failure.step, Step::TakeSocket);
    EXPECT_LT(session(1).failure.step, Step::Succeeded);
    // Lines about a data block are not compared with FailureLinesOf. They are checked with their
    // start address in the full log text further down.
    if (*c.logLine && std::string(c.logLine).find("datablock") == std::string::npos) {
        EXPECT_EQ(FailureLinesOf(session(1).failure.reason).log, c.logLine);
    }
    EXPECT_EQ(ctx.run.ErrorText, "");
    EXPECT_EQ(column(2, Column::TotalOK), "OK");
    // A location that failed in both rounds does not change how the run as a whole ends.
    EXPECT_EQ(logCount("Session closed!"), 1);
    const std::string line = std::string(c.logLine);
    if (line.empty()) {
        EXPECT_EQ(logCount("   North"), 0) << log();
    } else {
        const bool bareJoin = line[0] == '-';
        // logLine stops at the opening bracket and the count of failures completes it, giving "
        // North - 101 Receiving memsize failed! (2)". Both rounds fail, yet the next check allows
        // one line for the location in total.
        EXPECT_EQ(logCount("   North" + (bareJoin ? line : " - 101" + line) + "2)\r\n"), 1) << log();
        EXPECT_EQ(logCount("   North"), 1) << log();
        // The analysis text carries the message without the bracketed count, so the last two
        // characters " (" are cut off. A bare-join line also loses the four characters "-101" at
        // its front, which makes 6 in all, because the analysis writes " North - 101" for both
        // forms.
        const std::string message2 = (bareJoin ? line.substr(4) : line).substr(0, line.size() - (bareJoin ? 6 : 2));
        EXPECT_NE(analysis(1).AnalyseText.find(" North - 101" + message2), std::string::npos)
            << analysis(1).AnalyseText;
        EXPECT_EQ(analysis(1).AnalyseCount, 1);
    }
}

// Each row runs with a step pause of 2 and of 0, which must not change any expected result.
// GoogleTest needs unique names of letters, digits and underscores, such as
// CodeDamaged_StepPause2, so row names must keep to that too.
INSTANTIATE_TEST_SUITE_P(Steps, FaultTest, ::testing::Combine(::testing::ValuesIn(FaultCases), ::testing::Values(2, 0)),
                         [](const ::testing::TestParamInfo<std::tuple<FaultCase, int>>& tested) {
                             return std::string(std::get<0>(tested.param).name) + "_StepPause" +
                                    std::to_string(std::get<1>(tested.param));
                         });

using StepTest = SessionTest;

TEST_F(StepTest, LocationCodeIsShownWithAtLeastThreeDigits) {
    ctx.settings.SwitchTDO = true;
    SetTodayCounts(addLocation("A"), 10, 0, 15);
    SetTodayCounts(addLocation("B"), 10, 0, 15);
    // The word at address 3 is the one fetched by the read of addresses 3 to 4. 7 is padded to
    // "007", while 12345 is longer than three digits and must not be cut.
    logger(1).setWord(3, 7);
    logger(2).setWord(3, 12345);
    run();
    EXPECT_EQ(column(1, Column::LocCode), "007");
    EXPECT_EQ(column(2, Column::LocCode), "12345");
}

TEST_F(StepTest, TimeSyncSetsTheLoggerClockFromTheComputer) {
    ctx.settings.SwitchTDO = false;
    FakeLogger& lg = addLocation("A");
    lg.clock = {2025, 3, 4, 7, 8, 0, 0, 3};
    location(1).TIMESYNC = "1";
    run();

    // The column keeps the time read before the setting, although the clock is read a second time
    // afterwards to check it.
    EXPECT_EQ(column(1, Column::DateTime), "04-03-2025  07:08");
    EXPECT_EQ(column(1, Column::SetDateTime), "OK");
    // This must be an assertion that stops the test, because the frame compared below is picked
    // out of the recorded ones and would be empty if none had been sent.
    ASSERT_EQ(Sent(lg, Command::SetClock), 1);
    std::string set;
    for (const auto& f : lg.frames)
        if (Byte(f, 2) == Command::SetClock) set = f;
    // 10:00 on Friday 18-12-2026: hour, minute, year, month, day, weekday with Sunday = 1.
    EXPECT_EQ(set, LinkFrame(Command::SetClock, 10, 0, 26, 12, 18, 6));
    EXPECT_EQ(Sent(lg, Command::ReadClock), 2);
    EXPECT_EQ(column(1, Column::MemSize), "1000");
}

TEST_F(StepTest, ClockIsNotSetWithoutTimeSyncOrWithCountsOfToday) {
    // The third pair has time sync switched on but asks for the counts of today, and that mode
    // wins: the clock is left alone there as well.
    for (const auto& [timeSync, today] : {std::pair{"0", false}, {"", false}, {"1", true}}) {
        SCOPED_TRACE(std::string(timeSync) + (today ? " TDO" : ""));
        ctx.settings.SwitchTDO = today;
        if (ctx.table.LocationCount == 0) SetTodayCounts(addLocation("A"), 10, 0, 15);
        location(1).TIMESYNC = timeSync;
        // The three turns share one context and one logger, so frames of an earlier turn must not
        // be counted in this one. For the same reason the location is added and prepare() is
        // called just once.
        logger(1).frames.clear();
        if (ctx.run.Ws.size() == 0) prepare();
        StartConnect(ctx);
        EXPECT_EQ(column(1, Column::SetDateTime), "nvt");
        EXPECT_EQ(Sent(logger(1), Command::SetClock), 0);
    }
}

TEST_F(StepTest, AcknowledgeIsAwaitedOneTimeoutAfterTheHalfSecondPause) {
    struct Case {
        // With a timeout of 2 s, 2.3 s is too late for a wait that starts at the sending but
        // within the 0.5 + 2 s that apply when it starts after the pause. The second case never
        // delivers the acknowledge and uses up all 6 sends.
        double ackDelay;  // seconds after SetClock went out; < 0: never
        int setClockSends;
        const char* memSize;
    };
    for (const Case& c : {Case{2.3, 1, "1000"}, Case{-1, 6, "-"}}) {
        SCOPED_TRACE(c.ackDelay);
        SessionHarness local;
        FakeLogger& lg = local.addLocation("Slow");
        local.location(1).TIMESYNC = "1";
        double heldUntil = 0;
        lg.script[Command::SetClock] = [&](const std::string& frame, int) {
            // The logger makes its reply at once, but it stays undelivered until the hook below
            // pumps the sockets again. The value 1e9 lies far beyond the run and so stands for
            // never.
            heldUntil = c.ackDelay < 0 ? 1e9 : local.t.clock.runSeconds() + c.ackDelay;
            return lg.modelAnswer(frame);
        };
        local.t.events.hook = [&] {
            if (local.t.clock.runSeconds() >= heldUntil) local.sockets.pump();
        };
        local.run();
        EXPECT_EQ(Sent(lg, Command::SetClock), c.setClockSends);
        EXPECT_EQ(local.column(1, Column::SetDateTime), "OK");  // written when sent, before any acknowledge
        EXPECT_EQ(local.column(1, Column::MemSize), c.memSize);
    }
}

TEST_F(StepTest, LoggerDateThatStaysWrongAfterSettingFailsWithoutMark) {
    FakeLogger& lg = addLocation("A");
    lg.clock = {2025, 3, 4, 7, 8, 0, 0, 3};
    // Acknowledges the request without passing it to the model, so the logger's clock stays at its
    // old date.
    lg.script[Command::SetClock] = [](const std::string&, int) { return std::string("\x06"); };
    location(1).TIMESYNC = "1";
    run();
    // One read before the setting and six after it. The retries then end the session before the
    // memory size is asked for, which is why that column is empty rather than marked.
    EXPECT_EQ(Sent(lg, Command::ReadClock), 7);
    EXPECT_EQ(column(1, Column::DateTime), "04-03-2025  07:08");
    EXPECT_EQ(column(1, Column::MemSize), "");
    EXPECT_EQ(column(1, Column::TotalOK), "-");
}

TEST_F(StepTest, DateThatMatchesAfterSomeRereadsLeavesTheMemorySizeItsFullRetries) {
    FakeLogger& lg = addLocation("A");
    lg.clock = {2025, 3, 4, 7, 8, 0, 0, 3};
    lg.script[Command::SetClock] = [](const std::string&, int) { return std::string("\x06"); };
    // The first read and two rereads after setting show the old date; the third reread the right one.
    lg.script[Command::ReadClock] = [&](const std::string& frame, int n) {
        // Call 1 is the read before the setting, so call 4 is the third one after it. Moving the
        // clock before the model answers lets that very reply carry the right date.
        if (n == 4) lg.clock = t.clock.now();
        return lg.modelAnswer(frame);
    };
    lg.script[Command::ReadMemory] = [&lg](const std::string& frame, int) {
        const std::string reply = lg.modelAnswer(frame);
        return StartOf(frame) == 5 ? WithFault(reply, Fault::Damaged) : reply;
    };
    location(1).TIMESYNC = "1";
    run();
    EXPECT_EQ(Sent(lg, Command::ReadClock), 4);
    // The same 6 sends as for a damaged memory size in the fault table. If the rereads of the date
    // had used up part of the retries, fewer would be left here.
    EXPECT_EQ(Sent(lg, Command::ReadMemory, 5, 6), 6);
    EXPECT_EQ(column(1, Column::MemSize), "?");
}

TEST_F(StepTest, ReplyLaterThanOneTimeoutIsTakenOnlyWhereTheStepWaitsTwice) {
    struct Case {
        const char* name;
        bool today;
        int command, start;  // the request whose reply comes late (start: ReadMemory address)
        Column markColumn;
        const char* mark;
        const char* outcome;
    };
    const Case cases[] = {
        {"memory size", false, Command::ReadMemory, 5, Column::MemSize, "1000", "OK"},
        {"today's counts", true, Command::ReadTodayData, -1, Column::BufCnt, "660", "OK"},
        {"clock", false, Command::ReadClock, -1, Column::DateTime, "??", "-"},
    };
    // Each case has its own harness, so that a held-back socket or a changed clock cannot reach
    // the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionHarness local;
        local.ctx.settings.SwitchTDO = c.today;
        FakeLogger& lg = local.addLocation("Late");
        SetTodayCounts(lg, 10, 0, 15);
        StoreDays(lg, {DayRecord(26, 12, 17, 0, 0, 23, 59, 60), DayRecord(26, 12, 18, 0, 0, 10, 0, 60)});
        lg.setWord(5, 1000);
        // Nothing arrives until one and a half timeouts after the request went out.
        double heldUntil = 0;
        lg.script[c.command] = [&](const std::string& frame, int) {
            // Only the request under test starts the delay. For ReadMemory that means start
            // address 5, since the location code is read with the same command and has to arrive
            // on time.
            if (c.command != Command::ReadMemory || StartOf(frame) == c.start)
                heldUntil = local.t.clock.runSeconds() + 1.5 * local.ctx.settings.RXTIMEOUT;
            return lg.modelAnswer(frame);
        };
        local.t.events.hook = [&] {
            if (local.t.clock.runSeconds() >= heldUntil) local.sockets.pump();
        };
        local.run();
        EXPECT_EQ(local.column(1, c.markColumn), c.mark);
        EXPECT_EQ(local.column(1, Column::TotalOK), c.outcome);
    }
}

// A day end and interval set on the logger, with the count its header claims. When it fits,
// transferCount is the reply length shown in BufCnt, 16 bytes per interval plus 20; otherwise it
// is the bare count shown as in "[S288]".
struct TodaySizeCase {
    int endHour, endMinute, interval;
    int headerCount;  // -1: the count the span gives
    bool fits;
    int transferCount;  // or the count shown in the mark
};

// The header's count must equal the span divided by the interval, rounded to the nearest whole
// number with halves going to the even one. A day ending at 23:59 takes the whole intervals
// instead: 1439 / 15 = 95.9 gives 95, and 96 is refused.
TEST_F(StepTest, TodaySizeIsCheckedAgainstTheDaysSpan) {
    const TodaySizeCase cases[] = {
        // A full day holds the whole intervals of its span at every interval length.
        {23, 59, 15, -1, true, 16 * 95 + 20},
        {23, 59, 5, -1, true, 16 * 287 + 20},
        {23, 59, 10, -1, true, 16 * 143 + 20},
        {23, 59, 20, -1, true, 16 * 71 + 20},
        {23, 59, 30, -1, true, 16 * 47 + 20},
        {23, 59, 60, -1, true, 16 * 23 + 20},
        // The span rounded to the nearest interval is one too many for a full day.
        {23, 59, 5, 288, false, 288},
        {23, 59, 10, 144, false, 144},
        {23, 59, 15, 96, false, 96},
        {23, 59, 20, 72, false, 72},
        {23, 59, 30, 48, false, 48},
        {23, 59, 60, 24, false, 24},
        {3, 0, 15, 10, false, 10},  // 12 expected
        {10, 0, 15, -1, true, 16 * 40 + 20},
        {0, 25, 10, 2, true, 16 * 2 + 20},     // 2.5 goes to the even 2
        {0, 35, 10, 3, false, 3},              // 3.5 goes to the even 4
        {23, 50, 20, 72, true, 16 * 72 + 20},  // 1430 / 20 = 71.5 goes to the even 72 short of a full day
    };
    ctx.settings.SwitchTDO = true;
    for (const TodaySizeCase& c : cases) {
        FakeLogger& lg = addLocation("L");
        SetTodayCounts(lg, c.endHour, c.endMinute, c.interval);
        if (c.headerCount >= 0) {
            // The count is split over two header bytes: byte 7 has it modulo 256 and the value 16
            // in byte 9 adds 256. For 288 that is 32 and 16. This form reaches no further than
            // 511.
            lg.todayHeader[7] = static_cast<char>(c.headerCount % 256);
            lg.todayHeader[9] = static_cast<char>(c.headerCount > 255 ? 16 : 0);
            lg.todayData.resize(16 * static_cast<std::size_t>(c.headerCount) + 17, '\0');
        }
    }
    run();
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        const TodaySizeCase& c = cases[i];
        const int row = i + 1;
        SCOPED_TRACE(row);
        if (c.fits) {
            EXPECT_EQ(column(row, Column::BufCnt), std::to_string(c.transferCount));
            EXPECT_EQ(column(row, Column::TotalOK), "OK");
        } else {
            EXPECT_EQ(column(row, Column::BufCnt), "[S" + std::to_string(c.transferCount) + "]");
            EXPECT_EQ(column(row, Column::TotalOK), "-");
        }
    }
    // Row 1 received 95 intervals, yet TodayIntervals is 96, the rounded value of 1439 / 15. The
    // number of intervals in the day and the number transferred must not be mixed up.
    EXPECT_EQ(session(1).TodayIntervals, 96);
    EXPECT_EQ(session(1).TodayStart, "00:00");
    EXPECT_EQ(session(1).TodayEnd, "23:59");
    EXPECT_EQ(session(1).TodayIntervalMinutes, 15);
}

TEST_F(StepTest, TodaySizeFlagsAddTwoHundredFiftySix) {
    ctx.settings.SwitchTDO = true;
    FakeLogger& lg = addLocation("L");
    SetTodayCounts(lg, 21, 40, 5);  // 1300 minutes / 5 = 260
    // Confirms that the fixture really builds the split count, 260 = 256 + 4, before the run is
    // judged by it.
    ASSERT_EQ(static_cast<unsigned char>(lg.todayHeader[7]), 4);
    ASSERT_EQ(static_cast<unsigned char>(lg.todayHeader[9]), 16);
    run();
    EXPECT_EQ(session(1).TodayReplyLength, 16 * 260 + 20);
    EXPECT_EQ(column(1, Column::TotalOK), "OK");
}

TEST_F(StepTest, TodaySizeWithoutIntervalFailsOnlyThatSession) {
    ctx.settings.SwitchTDO = true;
    FakeLogger& bad = addLocation("Bad");
    SetTodayCounts(bad, 10, 0, 15);
    // Byte 8 is the interval in minutes. With 0 there is nothing to divide the day's span by, and
    // this must end as a failure of one session, not of the run.
    bad.todayHeader[8] = 0;
    SetTodayCounts(addLocation("Good"), 10, 0, 15);
    run();
    EXPECT_EQ(column(1, Column::BufCnt), "-");
    EXPECT_EQ(column(1, Column::TotalOK), "-");
    EXPECT_EQ(column(2, Column::TotalOK), "OK");
    EXPECT_EQ(logCount("Session closed!"), 1);
    EXPECT_EQ(logCount("Session closed with errors!"), 0);
}

TEST_F(StepTest, MemoryBlocksAreReadUpToTheMemorySize) {
    struct Case {
        int memSize;
        int blocksKept;
    };
    // A started block counts as a whole one: 1000 bytes need 0 to 511 and 512 to 1023. 65535 needs
    // 128 blocks, which end exactly at the last address.
    const Case cases[] = {{1000, 2}, {0, 0}, {512, 1}, {65535, 128}};
    for (const Case& c : cases) addLocation("M" + std::to_string(c.memSize)).setWord(5, c.memSize);
    run();
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        const int row = i + 1;
        SCOPED_TRACE(cases[i].memSize);
        FakeLogger& lg = logger(row);
        for (int b = 0; b < cases[i].blocksKept; ++b)
            EXPECT_EQ(Sent(lg, Command::ReadMemory, 512 * b, 512 * b + 511), 1) << b;
        const int probe = cases[i].blocksKept;
        // One further block is asked for and dropped, unless it lies past the last address.
        EXPECT_EQ(Sent(lg, Command::ReadMemory, 512 * probe, 512 * probe + 511), probe < 128 ? 1 : 0);
        EXPECT_EQ(Sent(lg, Command::ReadMemory, 0, 1), 1);
        // BufCnt counts kept blocks in full, so a size of 1000 shows 1024 and the further block
        // that was dropped is not included. With no block kept the column stays empty instead of
        // showing 0.
        EXPECT_EQ(column(row, Column::BufCnt), probe == 0 ? "" : std::to_string(512 * probe));
        EXPECT_EQ(column(row, Column::MemSize), std::to_string(cases[i].memSize));
    }
    EXPECT_EQ(ctx.run.ErrorText, "");
    EXPECT_EQ(logCount("Session closed with errors!"), 0);
}

TEST_F(StepTest, RepliesInPiecesAreCollected) {
    ctx.settings.SwitchTDO = true;
    FakeLogger& lg = addLocation("Slow");
    SetTodayCounts(lg, 10, 0, 15);
    // Each reply is handed over three bytes at a time, so the 660 bytes of today's counts must be
    // put together over many receipts before their length can be judged.
    lg.chunk = 3;
    run();
    EXPECT_EQ(column(1, Column::TotalOK), "OK");
    EXPECT_EQ(column(1, Column::BufCnt), std::to_string(16 * 40 + 20));
}

TEST_F(StepTest, NoFreeSocketBeforeTheDeadlineFailsStepOne) {
    ctx.settings.MAXCONNECTIONS = 1;
    addLocation("North");
    // prepare() has to come first, as it sets up the sockets in ctx.run.Ws. Calling StartConnect
    // directly leaves room to occupy the single socket in between, so the session waits in vain
    // for a free one.
    prepare();
    ctx.run.Ws.at(0)->socket->connectTo("192.0.2.1", 1);  // busy, never connects
    StartConnect(ctx);
    EXPECT_EQ(column(1, Column::TotalOK), "-");
    EXPECT_NE(analysis(1).AnalyseText.find("Connect to location North\r\n"), std::string::npos);
    EXPECT_NE(analysis(1).AnalyseText.find(" North - 101 Open socked failed! \r\n"), std::string::npos)
        << analysis(1).AnalyseText;
    EXPECT_EQ(analysis(1).AnalyseCount, 1);
}

}  // namespace
}  // namespace tellaris::test
