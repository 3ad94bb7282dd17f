#include <stdexcept>

#include "core/text.h"
#include "report/analyse.h"
#include "session/link.h"
#include "session/list_columns.h"
#include "session/session_steps.h"
#include "session/step_support.h"

namespace tellaris {

namespace {

// The configured port as the socket takes it; anything else is a configuration error that ends the run.
int PortNumber(const Location& loc) {
    const auto port = ParseWholeNumber(loc.PORTNUMBER);
    if (!port) throw std::runtime_error("PORTNUMBER of location " + loc.NAME + " is not a number: '" + loc.PORTNUMBER + "'");
    if (*port < 1 || *port > 65535)
        throw std::runtime_error("PORTNUMBER of location " + loc.NAME + " is not a port (1..65535): '" + loc.PORTNUMBER + "'");
    return static_cast<int>(*port);
}

}  // namespace

void StepTakeSocket(AppContext& ctx, int location) {
    StepScope s(ctx, location);
    BeginAnalyse(ctx, location);
    if (s.beforeDeadline()) {
        s.ses.SocketIndex = GetSocketNr(ctx);
        if (s.ses.SocketIndex == -1) return;
        const int port = PortNumber(s.loc);
        ctx.Ws.at(static_cast<std::size_t>(s.ses.SocketIndex))->connectTo(s.loc.IPNUMBER, port);
        s.goTo(2);
        return;
    }
    s.fail();
    WriteAnalyse(ctx, s.loc.NAME + " - " + s.loc.LOCATIONCODE + " Open socked failed! ", AnalyseKind::Stamped, location, Counted::Yes);
}

void StepWaitConnected(AppContext& ctx, int location) {
    StepScope s(ctx, location);
    if (s.beforeDeadline()) {
        if (ctx.Ws.at(static_cast<std::size_t>(s.ses.SocketIndex))->state() == Socket::StateConnected) {
            s.column(Column::Connect, "OK");
            s.goTo(3);
        }
        return;
    }
    s.fail();
    s.column(Column::Connect, "-");
    s.failureLines(" Connection with corvexlogger failed (IP)! (", " Connection with corvexlogger failed (IP)! ");
}

}  // namespace tellaris
