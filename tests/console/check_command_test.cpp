/*
 * Pins the wording of ClockOffsetText, which turns signed minutes into a phrase: positive is ahead
 * of the PC, negative behind, and no value means no comparison.
 */
#include "console/check_command.h"

#include <gtest/gtest.h>

namespace tellaris::test {
namespace {

TEST(ClockOffsetTextTest, SaysMinutesBelowAnHourHoursBelowADayAndDaysAndHoursAbove) {
    // Smaller units are cut off, not rounded: 42 days, 9 hours and 59 minutes stay 9 hours.
    const std::pair<std::optional<long long>, const char*> cases[] = {
        {std::nullopt, "not a time the PC can compare"},
        {0, "in step with the PC"},
        {7, "7 minutes ahead of the PC"},
        {-1, "1 minute behind the PC"},
        {-(10 * 60 + 2), "10 hours 2 minutes behind the PC"},
        {120, "2 hours ahead of the PC"},
        {1440, "1 day ahead of the PC"},
        {-61056 * 60, "2544 days behind the PC"},
        {-(42 * 1440 + 9 * 60 + 59), "42 days 9 hours behind the PC"},
        {1440 + 60, "1 day 1 hour ahead of the PC"},
    };
    for (const auto& [minutes, text] : cases) EXPECT_EQ(ClockOffsetText(minutes), text);
}

}  // namespace
}  // namespace tellaris::test
