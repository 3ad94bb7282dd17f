/*
 * Drives a throttled pump by a hand-moved clock and counts the calls that reach the inner pump.
 * Plain calls are held back within 20 ms of the last run, while forced calls and waits go through
 * and restart that interval.
 */
#include <gtest/gtest.h>

#include "fakes/fake_clock.h"
#include "fakes/fake_platform.h"
#include "platform/real/throttled_event_pump.h"

namespace tellaris::test {
namespace {

using std::chrono::milliseconds;

// The fake run clock starts at 0, as on a machine booted a moment ago: the first time still runs.
TEST(ThrottledEventPump, LetsEventsRunOnlyOncePerInterval) {
    FakeClock clock;
    FakeEventPump inner;
    ThrottledEventPump pump(clock, inner, milliseconds(20));
    pump.processEvents();
    pump.processEvents();
    EXPECT_EQ(inner.count, 1);
    // 10 ms lie inside the interval. The second step reaches exactly 20 ms, and the call must
    // pass: the bound itself counts as elapsed.
    clock.advance(0.01);
    pump.processEvents();
    EXPECT_EQ(inner.count, 1);
    clock.advance(0.01);
    pump.processEvents();
    EXPECT_EQ(inner.count, 2);

    // An interval of zero holds nothing back, even with the clock standing still.
    FakeEventPump always;
    ThrottledEventPump unthrottled(clock, always, std::chrono::microseconds(0));
    unthrottled.processEvents();
    unthrottled.processEvents();
    EXPECT_EQ(always.count, 2);
}

TEST(ThrottledEventPump, EventsRunNowWhateverTheIntervalAndTheIntervalStartsAgain) {
    FakeClock clock;
    FakeEventPump inner;
    ThrottledEventPump pump(clock, inner, milliseconds(20));
    pump.processEvents();
    clock.advance(0.015);
    pump.processEventsNow();
    pump.processEventsNow();
    EXPECT_EQ(inner.count, 3);
    clock.advance(0.015);  // 30 ms after the first, 15 ms after the last
    pump.processEvents();
    EXPECT_EQ(inner.count, 3);
}

TEST(ThrottledEventPump, AWaitForEventsAlwaysGoesThroughAndStartsTheIntervalAgain) {
    FakeClock clock;
    FakeEventPump inner;
    ThrottledEventPump pump(clock, inner, milliseconds(20));
    pump.processEvents();
    // The wait falls at the same instant as the first run and still counts as a second one. The
    // deadline must arrive unchanged.
    pump.waitForEventsUntil(clock.runSeconds() + 1);
    ASSERT_EQ(inner.waits.size(), 1u);
    EXPECT_EQ(inner.waits[0], clock.runSeconds() + 1);
    EXPECT_EQ(inner.count, 2);
    clock.advance(0.015);
    pump.processEvents();
    EXPECT_EQ(inner.count, 2);
}

// The hook calls the pump again from inside the inner pump's run. The nested call must be held
// back, so the count stays at 1.
TEST(ThrottledEventPump, AHandlerThatLetsEventsRunDoesNotPollAgain) {
    FakeClock clock;
    FakeEventPump inner;
    ThrottledEventPump pump(clock, inner, milliseconds(20));
    inner.hook = [&] { pump.processEvents(); };
    pump.processEvents();
    EXPECT_EQ(inner.count, 1);
}

}  // namespace
}  // namespace tellaris::test
