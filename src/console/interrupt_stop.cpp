#include "console/interrupt_stop.h"

#include <csignal>

#include "session/program.h"
#include "session/run_loop.h"

namespace tellaris {

namespace {

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) { interrupted = 1; }

// The signals that stop a run: Ctrl-C, a stop by the system (systemd, timeout) and a closed terminal.
constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP};

void SetHandler(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // No SA_RESETHAND: a second TERM while stopping must not end the program mid-way.
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

}  // namespace

InterruptStop::InterruptStop(Program& ctx, EventPump& inner) : ctx_(ctx), inner_(inner) {
    interrupted = 0;
    for (const int signal : StopSignals) SetHandler(signal, OnInterrupt);
}

InterruptStop::~InterruptStop() {
    // After an interrupt the program ends soon; a repeated one must not cut off its last lines.
    if (interrupted) return;
    for (const int signal : StopSignals) SetHandler(signal, SIG_DFL);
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
    if (!interrupted || !ctx_.run.Running) return;
    // Nobody waits for a mail server the program is told to leave: the run's mails end as not sent.
    ctx_.platform.mails->stop();
    // Every round that begins after the interrupt is stopped as well.
    if (!ctx_.run.StopRequested) PressStartStop(ctx_);
}

void KeepRunningWhenOutputCloses() { SetHandler(SIGPIPE, SIG_IGN); }

}  // namespace tellaris
