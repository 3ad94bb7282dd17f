#pragma once

#include <string>

#include "session/run_context.h"
#include "core/list_cell.h"
#include "datafiles/count_writers.h"
#include "session/replies.h"
#include "session/retry_limits.h"

namespace tellaris {

// What every session step needs at hand: the location, its session, its connection's reply.
struct StepScope {
    StepScope(const RunContext& context, int index);

    const RunContext& ctx;
    int j;
    const Location& loc;
    LocationSession& ses;

    double now() const;
    // The current step's deadline is still later than now.
    bool beforeDeadline() const;
    // Moves to a step that sends or waits, with a deadline of factor x RXTIMEOUT from now.
    void goTo(Step step, int factor = 1);
    // Moves to the failed-session step with no failure lines; the reason is kept for the list and the record.
    void failUnlogged(Reason reason);
    void failUnlogged(ReasonKind kind) { failUnlogged(ReasonOf(kind)); }
    // Moves to the failed-session step and writes the step's failure lines (round 2 only).
    void fail(ReasonKind kind);
    void column(Column column, const Cell& cell);
    void column(Column column, Cell::Kind kind) { this->column(column, Cell::of(kind)); }
    // The connection the session holds from step 1 on.
    Connection& connection();
    // The connection's ReceiveBuffer.
    std::string& reply();
    // Whether the reply of n bytes is there and sound.
    ReplyState replyState(std::size_t n);
    // Counts one more retry of the current step when fewer than limit were spent.
    bool retry(int limit);
    bool send(int Cmd, int D5, int D4, int D3, int D2, int D1, int D0);
    // Ends a session whose files are made: succeeded, unless one of its files could not be saved.
    void endAfterSaving();
};

// Reports what a count file writer met and keeps its save outcome for the end of the session; returns
// the writer's result code.
int TakeWriterResult(StepScope& s, const WriterResult& result);

// The two failure lines of a reason after the location's name and code: the session log's ends in "("
// and the round follows, the analysis report's does not: " Receiving date/time failed! (" and
// " Receiving date/time failed! ".
struct FailureLines {
    std::string log;
    std::string report;
};
FailureLines FailureLinesOf(const Reason& reason);

// Writes the failure lines of round 2 for a location; other rounds only mark the list.
void WriteFailureLines(const RunContext& ctx, int location, const Reason& reason);

}  // namespace tellaris
