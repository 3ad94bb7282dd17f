#include <gtest/gtest.h>

#include "session/link.h"
#include "session/list_columns.h"
#include "session_fixture.h"

namespace tellaris::test {
namespace {

using SetClockPauseTest = SessionTest;

// Ten sessions reach the clock setting in the same pass. The half second the logger is given after
// SetClock must not hold up the others until their own deadlines have passed.
TEST_F(SetClockPauseTest, ManySessionsSettingTheClockAtOnceAllSucceed) {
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
// acknowledge arrives at once.
TEST_F(SetClockPauseTest, ClockIsReadAgainNoSoonerThanHalfASecondAfterSetting) {
    FakeLogger& lg = addLocation("A");
    location(1).TIMESYNC = "1";
    double setAt = -1, readAgainAt = -1;
    lg.script[Command::SetClock] = [&](const std::string& frame, int) {
        setAt = t.clock.runSeconds();
        return lg.modelAnswer(frame);
    };
    lg.script[Command::ReadClock] = [&](const std::string& frame, int n) {
        if (n == 2) readAgainAt = t.clock.runSeconds();
        return lg.modelAnswer(frame);
    };
    run();
    EXPECT_EQ(column(1, Column::MemSize), "1000");
    ASSERT_GE(setAt, 0);
    EXPECT_GE(readAgainAt - setAt, 0.5);
}

}  // namespace
}  // namespace tellaris::test
