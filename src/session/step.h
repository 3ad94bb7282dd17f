#pragma once

#include <cstdint>

namespace tellaris {

// The numbered steps of a session; each value is the step's number, shown in list column 14 ("Stap").
enum class Step : std::int16_t {
    Waiting = 0,  // marked, waiting for a connection slot
    TakeSocket = 1,
    WaitConnected = 2,
    AskLocationCode = 3,
    ReceiveLocationCode = 4,
    AskClock = 5,
    ReceiveClock = 6,
    SetClock = 7,
    WaitAcknowledge = 8,
    AskClockAgain = 9,
    CheckClock = 10,
    AskMemSize = 11,
    ReceiveMemSize = 12,
    AskTodaySize = 17,
    CheckTodaySize = 18,
    AskTodayData = 19,
    ReceiveTodayData = 20,
    DayFileToday = 21,
    MaFileToday = 22,
    AskBlock = 30,
    ReceiveBlock = 31,
    AskPointer = 32,
    ReceivePointer = 33,
    DayFilesFromMemory = 34,
    MaFilesFromMemory = 35,
    Succeeded = 97,
    Failed = 98,
    CoolDown = 99,  // 99 to 110: cool-down passes, the slot still held
    LastCoolDown = 110,
    Release = 250,
    Finished = 300,  // finished for this round, not active
};

constexpr int StepNumber(Step step) { return static_cast<int>(step); }

// A session that ended holds its slot from step 99 until its release at step 250.
constexpr bool InCoolDown(Step step) { return step >= Step::CoolDown && step <= Step::Release; }

// The next cool-down step: one pass more, and past 109 the release.
constexpr Step NextCoolDown(Step step) {
    return step > Step{109} ? Step::Release : static_cast<Step>(StepNumber(step) + 1);
}

}  // namespace tellaris
