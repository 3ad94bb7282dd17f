#include <gtest/gtest.h>

#include <vector>

#include "session/link.h"
#include "core/list_cell.h"
#include "session_fixture.h"

namespace tellaris::test {
namespace {

using SessionPauseTest = SessionTest;

// Ten sessions reach the clock setting in the same pass. The half second the logger is given after
// SetClock must not hold up the others until their own deadlines have passed.
TEST_F(SessionPauseTest, ManySessionsSettingTheClockAtOnceAllSucceed) {
    ctx.settings.MAXCONNECTIONS = 10;
    ctx.settings.RXTIMEOUT = 2;
    for (int k = 1; k <= 10; ++k) {
        addLocation("L" + std::to_string(k));
        location(k).TIMESYNC = "1";
    }
    run();
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(column(k, Column::SetDateTime), "OK");
        EXPECT_EQ(column(k, Column::MemSize), "1000");  // past the clock steps
    }
}

// The logger still gets its half second: the clock is read again no sooner, even when the
// acknowledge arrives at once; without step pauses the run sleeps exactly until the half second ends.
TEST(SessionPause, ClockIsReadAgainNoSoonerThanHalfASecondAfterSetting) {
    for (int stepPause : {2, 0}) {
        SCOPED_TRACE(stepPause);
        SessionHarness h;
        h.ctx.settings.STEPPAUSE = stepPause;
        FakeLogger& lg = h.addLocation("A");
        h.location(1).TIMESYNC = "1";
        double setAt = -1, readAgainAt = -1;
        lg.script[Command::SetClock] = [&](const std::string& frame, int) {
            setAt = h.t.clock.runSeconds();
            return lg.modelAnswer(frame);
        };
        lg.script[Command::ReadClock] = [&](const std::string& frame, int n) {
            if (n == 2) readAgainAt = h.t.clock.runSeconds();
            return lg.modelAnswer(frame);
        };
        h.run();
        EXPECT_EQ(h.column(1, Column::MemSize), "1000");  // past the clock steps
        ASSERT_GE(setAt, 0);
        EXPECT_GE(readAgainAt - setAt, 0.5);
        if (stepPause == 0) {
            EXPECT_NEAR(readAgainAt - setAt, 0.5, 1e-6);
        }
    }
}

// Twenty-five sessions get a damaged reply of today's counts in the same pass. Each asks again after a
// tenth of a second; those pauses must not add up to the others' deadlines.
TEST_F(SessionPauseTest, ManySessionsAskingTodaysCountsAgainAtOnceAllSucceed) {
    ctx.settings.MAXCONNECTIONS = 25;
    ctx.settings.RXTIMEOUT = 2;
    ctx.settings.SwitchTDO = true;
    for (int k = 1; k <= 25; ++k) {
        FakeLogger& lg = addLocation("L" + std::to_string(k));
        SetTodayCounts(lg, 10, 0, 15);
        lg.script[Command::ReadTodayData] = [&lg](const std::string& frame, int n) {
            return n == 1 ? WithFault(lg.modelAnswer(frame), Fault::Damaged) : lg.modelAnswer(frame);
        };
    }
    run();
    for (int k = 1; k <= 25; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(column(k, Column::TotalOK), "OK");
        EXPECT_EQ(logger(k).count(Command::ReadTodayData), 2);
    }
}

// The logger still gets its tenth of a second before it is asked again.
TEST_F(SessionPauseTest, TodaysCountsAreAskedAgainNoSoonerThanATenthOfASecondAfterADamagedReply) {
    ctx.settings.SwitchTDO = true;
    FakeLogger& lg = addLocation("A");
    SetTodayCounts(lg, 10, 0, 15);
    std::vector<double> askedAt;
    lg.script[Command::ReadTodayData] = [&](const std::string& frame, int n) {
        askedAt.push_back(t.clock.runSeconds());
        return n == 1 ? WithFault(lg.modelAnswer(frame), Fault::Damaged) : lg.modelAnswer(frame);
    };
    run();
    EXPECT_EQ(column(1, Column::TotalOK), "OK");
    ASSERT_EQ(askedAt.size(), 2u);
    EXPECT_GE(askedAt[1] - askedAt[0], 0.1);
}

}  // namespace
}  // namespace tellaris::test
