#pragma once

#include <chrono>
#include <thread>

#include "fakes/fake_clock.h"

namespace tellaris::test {

// Real elapsed time on a day the test chooses: deadlines and waits last as long as they say, so real
// sockets can answer within them, while the date and time of day never depend on when the test runs.
class SteadyDayClock : public Clock {
public:
    explicit SteadyDayClock(LocalDateTime start) : day_(start), last_(std::chrono::steady_clock::now()) {}

    double runSeconds() override {
        sync();
        return day_.runSeconds();
    }
    LocalDateTime now() override {
        sync();
        return day_.now();
    }
    void sleepMs(int ms) override {
        if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        sync();
    }

private:
    void sync() {
        const auto t = std::chrono::steady_clock::now();
        day_.advance(std::chrono::duration<double>(t - last_).count());
        last_ = t;
    }

    FakeClock day_;
    std::chrono::steady_clock::time_point last_;
};

}  // namespace tellaris::test
