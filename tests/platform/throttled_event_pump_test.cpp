#include <gtest/gtest.h>

#include "fakes/fake_platform.h"
#include "platform/real/throttled_event_pump.h"

namespace tellaris::test {
namespace {

TEST(ThrottledEventPump, LetsEventsRunOnlyOncePerInterval) {
    FakeEventPump inner;
    ThrottledEventPump hourly(inner, std::chrono::hours(1));
    hourly.processEvents();
    hourly.processEvents();
    EXPECT_EQ(inner.count, 1);

    FakeEventPump always;
    ThrottledEventPump unthrottled(always, std::chrono::microseconds(0));
    unthrottled.processEvents();
    unthrottled.processEvents();
    EXPECT_EQ(always.count, 2);
}

TEST(ThrottledEventPump, EventsRunNowWhateverTheIntervalAndTheIntervalStartsAgain) {
    FakeEventPump inner;
    ThrottledEventPump hourly(inner, std::chrono::hours(1));
    hourly.processEvents();
    hourly.processEventsNow();
    hourly.processEventsNow();
    EXPECT_EQ(inner.count, 3);
    hourly.processEvents();
    EXPECT_EQ(inner.count, 3);
}

TEST(ThrottledEventPump, AHandlerThatLetsEventsRunDoesNotPollAgain) {
    FakeEventPump inner;
    ThrottledEventPump pump(inner, std::chrono::hours(1));
    inner.hook = [&] { pump.processEvents(); };
    pump.processEvents();
    EXPECT_EQ(inner.count, 1);
}

}  // namespace
}  // namespace tellaris::test
