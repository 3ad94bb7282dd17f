#pragma once

#include <string>

#include "core/app_context.h"
#include "datafiles/count_writers.h"

namespace tellaris {

// What every session step needs at hand: the location, its session, its socket's reply.
struct StepScope {
    StepScope(AppContext& context, int index);

    AppContext& ctx;
    int j;
    Location& loc;
    LocationSession& ses;

    double now() const;
    // The current step's deadline is still later than now.
    bool beforeDeadline() const;
    // Moves to a step that sends or waits, with a deadline of factor x RXTIMEOUT from now.
    void goTo(int step, int factor = 1);
    // Moves to the failed-session step.
    void fail() { ses.Step = 98; }
    void column(int column, const std::string& text);
    // The socket's ReceiveBuffer; the session holds a socket from step 2 on.
    std::string& reply();
    // The reply is complete: exactly n bytes that begin with 0xFF.
    bool replyOfLength(std::size_t n);
    bool replyValid();
    // Byte k of the reply, counted from 1 as the protocol counts them.
    int replyByte(std::size_t k);
    bool send(int Cmd, int D5, int D4, int D3, int D2, int D1, int D0);
    // The failure lines of round 2: message1 ends in "(", message2 does not.
    void failureLines(const std::string& message1, const std::string& message2);
    // Ends a session whose files are made: succeeded, unless one of its files could not be saved.
    void endAfterSaving();
};

// Reports what a count file writer met and keeps its save outcome for the end of the session; returns
// the writer's result code.
int TakeWriterResult(StepScope& s, const WriterResult& result);

// Writes the failure lines of round 2 for a location; other rounds only mark the list.
void WriteFailureLines(AppContext& ctx, int location, const std::string& message1, const std::string& message2);

}  // namespace tellaris
