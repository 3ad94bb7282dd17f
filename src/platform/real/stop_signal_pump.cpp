/*
 * Hands each call to the inner pump and checks for a stop signal afterwards, so a stop takes
 * effect even when the inner pump let no events run.
 */
#include "platform/real/stop_signal_pump.h"

#include "platform/posix/stop_signals.h"

namespace tellaris {

StopSignalPump::StopSignalPump(EventPump& inner) : inner_(inner) {
    const int descriptor = StopSignalDescriptor();
    // Without a descriptor no notifier exists: signalArrived is never called, and stopOnSignal
    // alone notices a signal.
    if (descriptor < 0) return;
    wake_ = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
    QObject::connect(wake_.get(), &QSocketNotifier::activated, [this] {
        // The signal stays noted; the descriptor stays readable, and would wake every wait after this one.
        wake_->setEnabled(false);
        if (signalArrived) signalArrived();
    });
}

StopSignalPump::~StopSignalPump() = default;

void StopSignalPump::processEvents() {
    inner_.processEvents();
    stopOnSignal();
}

void StopSignalPump::processEventsNow() {
    inner_.processEventsNow();
    stopOnSignal();
}

void StopSignalPump::waitForEventsUntil(double until) {
    inner_.waitForEventsUntil(until);
    stopOnSignal();
}

void StopSignalPump::stopOnSignal() {
    // Nothing here clears the signal, so stopHere may run again after later calls.
    if (StopSignalled() && stopHere) stopHere();
}

}  // namespace tellaris
