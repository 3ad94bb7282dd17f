/*
 * Ends a session: sets its outcome in the session and the list, records the call, closes the
 * socket, moves on to the cool-down and has the analysis report finished and mailed. Success and
 * failure share these parts and differ in the outcome and in the failure count.
 */
#include "report/analyse.h"
#include "core/language.h"
#include "session/link.h"
#include "core/list_cell.h"
#include "session/last_call_record.h"
#include "session/session_steps.h"
#include "session/step_support.h"

namespace tellaris {

namespace {

void CloseSessionSocket(const LocationSession& ses) {
    if (ses.connection) CloseSocket(*ses.connection);
}

void IntoCoolDown(StepScope& s) {
    // The connection goes back here, while the session itself stays in the run through the
    // cool-down steps. Retries starts again at 0 so that nothing spent by the last step carries
    // over.
    ReleaseConnection(s.ctx, s.ses);
    s.goTo(Step::CoolDown);
    s.ses.Retries = 0;
}

// The column text of an outcome; the error exit's is Dutch "FOUT" or "FAILED".
Cell OutcomeCell(Outcome outcome, const std::string& language) {
    switch (outcome) {
        case Outcome::None: return {};
        case Outcome::Ok: return Cell::of(Cell::Kind::Ok);
        case Outcome::CalledAgain: return Cell::of(Cell::Kind::Dash);
        case Outcome::Failed: return Cell::of(Cell::Kind::Failed);
        case Outcome::ErrorExit:
            return Cell::of(LanguageOf(language) == Language::Dutch ? Cell::Kind::Fout : Cell::Kind::Failed);
    }
    return {};
}

}  // namespace

void SetOutcome(const RunContext& ctx, int location, Outcome outcome) {
    ctx.run.session(location).outcome = outcome;
    ctx.list.set(location, Column::TotalOK, OutcomeCell(outcome, ctx.settings.LANGUAGE));
    ctx.platform.runView->sessionChanged(location);
}

void SessionSucceeded(const RunContext& ctx, int location) {
    StepScope s(ctx, location);
    CloseSessionSocket(s.ses);
    SetOutcome(ctx, location, Outcome::Ok);
    RecordLastCall(ctx, location);
    IntoCoolDown(s);
    WriteAnalyse(ctx, "", AnalyseKind::FinishAndMail, location, Counted::No);
}

void SessionFailed(const RunContext& ctx, int location) {
    StepScope s(ctx, location);
    // With FailCount at 0 or 1 the location is to be called again and the count goes up by one; at
    // 2 the outcome is Failed and the count stays.
    if (s.ses.FailCount > 1) {
        SetOutcome(ctx, location, Outcome::Failed);
    } else {
        s.column(Column::Connect, Cell::Kind::Dash);
        SetOutcome(ctx, location, Outcome::CalledAgain);
        s.ses.FailCount += 1;
    }
    RecordLastCall(ctx, location);
    CloseSessionSocket(s.ses);
    IntoCoolDown(s);
    // The report of a failed attempt is finished and mailed once.
    WriteAnalyse(ctx, "", AnalyseKind::FinishAndMail, location, Counted::No);
    ctx.run.NoFailure = false;
}

}  // namespace tellaris
