/*
 * Opens the connection a session talks over. The first step takes a free socket from the pool and
 * starts connecting; the second looks at the socket's state on each visit until it is connected,
 * then moves on to the location code. A port that cannot be used leaves the step as an exception
 * instead of failing the session.
 */
#include <stdexcept>

#include "core/text.h"
#include "report/analyse.h"
#include "session/link.h"
#include "core/list_cell.h"
#include "session/session_steps.h"
#include "session/step_support.h"

namespace tellaris {

namespace {

// The configured port as the socket takes it; anything else is a configuration error that ends the run.
int PortNumber(const Location& loc) {
    const auto port = ParseWholeNumber(loc.PORTNUMBER);
    if (!port)
        throw std::runtime_error("PORTNUMBER of location " + loc.NAME + " is not a number: '" + loc.PORTNUMBER + "'");
    // 0 and 65536 are refused, 1 and 65535 pass, so the cast below cannot lose anything.
    if (*port < 1 || *port > 65535)
        throw std::runtime_error("PORTNUMBER of location " + loc.NAME + " is not a port (1..65535): '" +
                                 loc.PORTNUMBER + "'");
    return static_cast<int>(*port);
}

}  // namespace

void StepTakeSocket(const RunContext& ctx, int location) {
    StepScope s(ctx, location);
    BeginAnalyse(ctx, location);
    if (s.beforeDeadline()) {
        const int socket = GetSocketNr(ctx);
        // With no socket free the session stays in this step and tries again at its next visit,
        // until the deadline.
        if (socket == -1) return;
        // Read before the socket is taken, so that a throw leaves the connection in the pool.
        const int port = PortNumber(s.loc);
        s.ses.connection = ctx.run.Ws.take(socket);
        s.ses.connection->socket->connectTo(s.loc.IPNUMBER, port);
        s.goTo(Step::WaitConnected);
        return;
    }
    // Comes first because the line below looks up its text from the failure reason.
    s.failUnlogged(ReasonKind::OpenSocket);
    WriteAnalyse(ctx, s.loc.NAME + " - " + s.loc.LOCATIONCODE + FailureLinesOf(s.ses.failure.reason).report,
                 AnalyseKind::Stamped, location, Counted::Yes);
}

void StepWaitConnected(const RunContext& ctx, int location) {
    StepScope s(ctx, location);
    if (s.beforeDeadline()) {
        // Any other state is simply waited out until the deadline.
        if (s.connection().socket->state() == Socket::StateConnected) {
            s.column(Column::Connect, Cell::Kind::Ok);
            s.goTo(Step::AskLocationCode);
        }
        return;
    }
    s.column(Column::Connect, Cell::Kind::Dash);
    s.fail(ReasonKind::Connect);
}

}  // namespace tellaris
