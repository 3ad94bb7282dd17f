#pragma once

#include "platform/clock.h"

namespace tellaris::test {

// A clock that moves only when told to, or by the time a sleep asks for.
class FakeClock : public Clock {
public:
    explicit FakeClock(LocalDateTime start = {2026, 12, 18, 10, 0, 0, 0, 6}) : wall_(start) {}

    double runSeconds() override { return run_; }
    LocalDateTime now() override { return wall_; }
    void sleepMs(int ms) override { advance(ms / 1000.0); }

    // Moves both clocks; the wall clock passes midnight into the next day.
    void advance(double seconds);
    void setWall(const LocalDateTime& t) { wall_ = t; }

private:
    double run_ = 0;  // a steady clock on a machine booted a moment ago
    double wallFraction_ = 0;
    LocalDateTime wall_;
};

}  // namespace tellaris::test
