#pragma once

#include "platform/event_pump.h"

namespace tellaris {

struct Program;

// Lets events run as the inner pump does, and turns an interrupt (Ctrl-C, SIGTERM, SIGHUP) into a press on
// Stop, so that the run ends as a Stop ends it: sockets closed, the log closed. An interrupt repeated while
// the run stops changes nothing: the stop stays clean.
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

// A closed standard output (a pipe into head, a cron job's reader gone) must never end the program: writes
// to it fail instead, and the run and its log go on.
void KeepRunningWhenOutputCloses();

}  // namespace tellaris
