#include "report/analyse.h"
#include "session/list_columns.h"
#include "session/session_steps.h"
#include "session/step_support.h"

namespace tellaris {

namespace {

void CloseSessionSocket(AppContext& ctx, const LocationSession& ses) {
    if (ses.SocketIndex < 0) return;
    Socket& socket = *ctx.Ws.at(static_cast<std::size_t>(ses.SocketIndex));
    if (socket.state() != Socket::StateClosed) socket.close();
}

void IntoCoolDown(StepScope& s) {
    s.ses.SocketIndex = -1;
    s.goTo(99);
    s.ses.Retries = 0;
}

}  // namespace

void SessionSucceeded(AppContext& ctx, int location) {
    StepScope s(ctx, location);
    CloseSessionSocket(ctx, s.ses);
    s.column(Column::TotalOK, "OK");
    IntoCoolDown(s);
    WriteAnalyse(ctx, "", AnalyseKind::FinishAndMail, location, Counted::No);
}

void SessionFailed(AppContext& ctx, int location) {
    StepScope s(ctx, location);
    if (s.ses.FailCount > 1) {
        s.column(Column::TotalOK, "FAILED");
    } else {
        s.column(Column::Connect, "-");
        s.column(Column::TotalOK, "-");
        s.ses.FailCount += 1;
    }
    CloseSessionSocket(ctx, s.ses);
    IntoCoolDown(s);
    // The report of a failed attempt is finished and mailed once.
    WriteAnalyse(ctx, "", AnalyseKind::FinishAndMail, location, Counted::No);
    ctx.run.NoFailure = false;
}

}  // namespace tellaris
