#include "report/analyse.h"
#include "session/link.h"
#include "session/list_columns.h"
#include "session/session_steps.h"
#include "session/step_support.h"

namespace tellaris {

namespace {

void CloseSessionSocket(const LocationSession& ses) {
    if (ses.connection) CloseSocket(*ses.connection);
}

void IntoCoolDown(StepScope& s) {
    ReleaseConnection(s.ctx, s.ses);
    s.goTo(Step::CoolDown);
    s.ses.Retries = 0;
}

}  // namespace

void SessionSucceeded(AppContext& ctx, int location) {
    StepScope s(ctx, location);
    CloseSessionSocket(s.ses);
    s.ses.outcome = Outcome::Ok;
    s.column(Column::TotalOK, "OK");
    IntoCoolDown(s);
    WriteAnalyse(ctx, "", AnalyseKind::FinishAndMail, location, Counted::No);
}

void SessionFailed(AppContext& ctx, int location) {
    StepScope s(ctx, location);
    if (s.ses.FailCount > 1) {
        s.ses.outcome = Outcome::Failed;
        s.column(Column::TotalOK, "FAILED");
    } else {
        s.column(Column::Connect, "-");
        s.ses.outcome = Outcome::CalledAgain;
        s.column(Column::TotalOK, "-");
        s.ses.FailCount += 1;
    }
    CloseSessionSocket(s.ses);
    IntoCoolDown(s);
    // The report of a failed attempt is finished and mailed once.
    WriteAnalyse(ctx, "", AnalyseKind::FinishAndMail, location, Counted::No);
    ctx.run.NoFailure = false;
}

}  // namespace tellaris
