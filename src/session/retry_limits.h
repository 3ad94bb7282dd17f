#pragma once

namespace tellaris {

// How many times a step asks again before the session fails: after a reply whose check byte is wrong,
// after a reply that does not begin with 0xFF, and after no reply by the deadline. Retries of one step
// share one count. The reach check of the console keeps to the same limits.
struct RetryLimit {
    static constexpr int WaitsForDeadline = -1;  // such a reply is not taken; the step waits on
    int damaged;
    int notFF;
    int noReply;
};

namespace RetryLimits {
constexpr RetryLimit LocationCode{5, RetryLimit::WaitsForDeadline, 3};  // step 4
constexpr RetryLimit Clock{5, RetryLimit::WaitsForDeadline, 0};         // steps 6 and 10
constexpr RetryLimit MemSize{5, 2, 0};                                  // step 12
constexpr RetryLimit TodaySize{1, 3, 0};                                // step 18
constexpr RetryLimit TodayData{5, 5, 0};                                // step 20
constexpr RetryLimit Block{5, 5, 2};                                    // step 31
constexpr RetryLimit Pointer{2, 2, 0};                                  // step 33
constexpr int Acknowledge = 5;  // step 8: SetClock sent again when no acknowledge came
constexpr int ClockDate = 5;    // step 10: the clock read again while its date differs from the PC's
}  // namespace RetryLimits

}  // namespace tellaris
