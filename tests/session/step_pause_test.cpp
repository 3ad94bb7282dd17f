#include <gtest/gtest.h>

#include <vector>

#include "core/list_cell.h"
#include "session/idle_wait.h"
#include "session/link.h"
#include "session/run.h"
#include "session/run_loop.h"
#include "session_fixture.h"

namespace tellaris::test {
namespace {

struct WakeCase {
    const char* name;
    Step step;
    double deadline;  // seconds after now
    double expected;  // seconds after now
};

// RXTIMEOUT 2 throughout: a pause of steps 8 and 19 ends 2 s before their deadline.
const WakeCase WakeCases[] = {
    {"DeadlineSoonerThanTheLongestSleep", Step::ReceiveBlock, 0.03, 0.03},
    {"DeadlineLaterThanTheLongestSleep", Step::ReceiveBlock, 2.0, MaxIdleSeconds},
    {"DeadlinePassed", Step::ReceiveClock, -0.5, -0.5},
    {"PauseAfterSetClock", Step::WaitAcknowledge, 2.04, 0.04},
    {"AcknowledgeAwaitedAfterThePause", Step::WaitAcknowledge, 0.07, 0.07},
    {"PauseBeforeTodaysCountsAreAskedAgain", Step::AskTodayData, 2.06, 0.06},
    {"TodaysCountsAskedWithoutPause", Step::AskTodayData, 0.08, 0.08},
};

void PrintTo(const WakeCase& c, std::ostream* os) { *os << c.name; }

class IdleWake : public ::testing::TestWithParam<WakeCase> {};

TEST_P(IdleWake, IsTheSoonestTimeASessionCanMoveWithoutAByte) {
    const WakeCase& c = GetParam();
    const double now = 500;
    tellaris::Run run;
    // Location 2 is the one of the case; the others cannot wake the loop sooner.
    for (int j : {1, 3, 4}) run.session(j).Deadline = now - 10;
    run.session(1).Active = true;              // marked, waiting for a slot
    run.session(3).step = Step::ReceiveBlock;  // not active
    run.session(4).Active = true;
    run.session(4).step = Step::ReceiveBlock;
    run.session(4).Deadline = now + 5;
    LocationSession& ses = run.session(2);
    ses.Active = true;
    ses.step = c.step;
    ses.Deadline = now + c.deadline;
    EXPECT_NEAR(IdleUntil(run, 2, now), now + c.expected, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, IdleWake, ::testing::ValuesIn(WakeCases),
                         [](const ::testing::TestParamInfo<WakeCase>& tested) {
                             return std::string(tested.param.name);
                         });

using StepPauseTest = SessionTest;

// Two sound loggers with a few days in memory.
void AddSoundFleet(SessionHarness& h) {
    for (const char* name : {"North", "South"}) {
        StoreDays(h.addLocation(name),
                  {DayRecord(26, 12, 17, 0, 0, 23, 59, 60), DayRecord(26, 12, 18, 0, 0, 10, 0, 60)});
    }
}

TEST_F(StepPauseTest, EveryVisitOfASlotHolderPausesAsSet) {
    double elapsed[3] = {};
    const int pauses[3] = {2, 5, 0};
    for (int i = 0; i < 3; ++i) {
        SessionHarness h;
        h.ctx.settings.STEPPAUSE = static_cast<std::int16_t>(pauses[i]);
        AddSoundFleet(h);
        const double start = h.t.clock.runSeconds();
        h.run();
        elapsed[i] = h.t.clock.runSeconds() - start;
        EXPECT_EQ(h.column(1, Column::TotalOK), "OK");
        EXPECT_EQ(h.column(2, Column::TotalOK), "OK");
        // Replies of the fake loggers are there at the next visit: no pass waits for one.
        EXPECT_TRUE(h.t.events.waits.empty()) << pauses[i];
    }
    EXPECT_GT(elapsed[0], 0);
    EXPECT_NEAR(elapsed[1], 2.5 * elapsed[0], 1e-6);
    EXPECT_EQ(elapsed[2], 0);
}

TEST_F(StepPauseTest, WhileEverySessionWaitsTheLoopSleepsUntilTheDeadlineAndNeverSpins) {
    ctx.settings.STEPPAUSE = 0;
    double askedAt = -1, failedAt = -1;
    addLocation("Quiet").script[Command::ReadClock] = [&](const std::string&, int) {
        askedAt = t.clock.runSeconds();
        return std::string();
    };
    t.events.hook = [&] {
        sockets.pump();
        if (failedAt < 0 && column(1, Column::DateTime) == "??") failedAt = t.clock.runSeconds();
    };
    run();

    EXPECT_EQ(column(1, Column::DateTime), "??");
    EXPECT_EQ(column(1, Column::TotalOK), "-");
    ASSERT_GE(askedAt, 0);
    // The clock's deadline: RXTIMEOUT after the request went out, as with pauses.
    EXPECT_NEAR(failedAt - askedAt, 2.0, 1e-6);
    // Each sleep reaches further than the last, and none is shorter than needed.
    ASSERT_FALSE(t.events.waits.empty());
    for (std::size_t i = 1; i < t.events.waits.size(); ++i) EXPECT_GT(t.events.waits[i], t.events.waits[i - 1]) << i;
    EXPECT_LE(t.events.waits.size(), static_cast<std::size_t>(2.0 / MaxIdleSeconds) + 2);
}

TEST_F(StepPauseTest, StopDuringASleepEndsTheRunWithoutWaitingForTheDeadline) {
    ctx.settings.STEPPAUSE = 0;
    addLocation("Quiet").script[Command::ReadClock] = [](const std::string&, int) { return std::string(); };
    const double start = t.clock.runSeconds();
    t.events.hook = [&] {
        sockets.pump();
        if (!t.events.waits.empty() && ctx.run.Running && !ctx.run.StopRequested) PressStartStop(ctx);
    };
    run();
    EXPECT_EQ(logCount("   Application stopped by hand\r\n"), 1);
    EXPECT_EQ(t.events.waits.size(), 1u);
    EXPECT_LT(t.clock.runSeconds() - start, 2 * MaxIdleSeconds);
    EXPECT_FALSE(ctx.run.Running);
}

}  // namespace
}  // namespace tellaris::test
