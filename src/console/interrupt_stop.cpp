#include "console/interrupt_stop.h"

#include <csignal>

#include "session/program.h"
#include "session/run_loop.h"

namespace tellaris {

namespace {

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int signal) {
    interrupted = 1;
    std::signal(signal, SIG_DFL);
}

}  // namespace

InterruptStop::InterruptStop(Program& ctx, EventPump& inner) : ctx_(ctx), inner_(inner) {
    interrupted = 0;
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
}

InterruptStop::~InterruptStop() {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

void InterruptStop::processEvents() {
    inner_.processEvents();
    stopOnInterrupt();
}

void InterruptStop::processEventsNow() {
    inner_.processEventsNow();
    stopOnInterrupt();
}

void InterruptStop::waitForEventsUntil(double until) {
    inner_.waitForEventsUntil(until);
    stopOnInterrupt();
}

void InterruptStop::stopOnInterrupt() {
    // Every round that begins after the interrupt is stopped as well.
    if (interrupted && ctx_.run.Running && !ctx_.run.StopRequested) PressStartStop(ctx_);
}

}  // namespace tellaris
