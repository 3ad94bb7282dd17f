#pragma once

#include "platform/event_pump.h"

namespace tellaris {

struct Program;

// Lets events run as the inner pump does, and turns an interrupt (Ctrl-C, SIGTERM) into a press on Stop,
// so that the run ends as a Stop ends it: sockets closed, the log closed. A second interrupt ends the program.
class InterruptStop : public EventPump {
public:
    InterruptStop(Program& ctx, EventPump& inner);
    ~InterruptStop() override;

    void processEvents() override;
    void processEventsNow() override;
    void waitForEventsUntil(double until) override;

private:
    void stopOnInterrupt();

    Program& ctx_;
    EventPump& inner_;
};

}  // namespace tellaris
