/*
 * Keeps the number of the first stop signal and wakes an event loop through a pipe, so that the
 * handler only stores a number and writes a byte. Nothing here reads the pipe, so its read end
 * stays readable once a signal came.
 */
#include "platform/posix/stop_signals.h"

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace tellaris {

namespace {

std::atomic<int> signalled{0};
static_assert(std::atomic<int>::is_always_lock_free, "read and written in a signal handler");
int wakeRead = -1;
int wakeWrite = -1;

void OnStopSignal(int signal) {
    int none = 0;
    // Stores only over 0: a TERM after an INT leaves INT as the answer.
    signalled.compare_exchange_strong(none, signal);
    if (wakeWrite >= 0) {
        const char byte = 1;
        // A full pipe is already readable: the byte is not needed then.
        [[maybe_unused]] const auto written = ::write(wakeWrite, &byte, 1);
    }
}

void SetHandler(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

}  // namespace

void CatchStopSignals() {
    if (wakeRead < 0) {
        int ends[2];
        // The pipe is made before the handlers are set, and does not block, so a full one cannot
        // hold up the handler. Without a pipe the signal's number is still kept.
        if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
            wakeRead = ends[0];
            wakeWrite = ends[1];
        }
    }
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) SetHandler(signal, OnStopSignal);
    SetHandler(SIGPIPE, SIG_IGN);
}

int StopSignalled() { return signalled.load(); }

int StopSignalDescriptor() { return wakeRead; }

}  // namespace tellaris
