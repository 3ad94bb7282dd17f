/*
 * Gives the session steps their common tools: moving to another step with a new deadline, counting
 * retries, failing with a reason and writing the failure lines. A StepScope holds references into
 * the run and the table, so it lives for one step call and its changes land in the session itself.
 */
#include "session/step_support.h"

#include <stdexcept>

#include "session/writer_reports.h"
#include "report/analyse.h"
#include "report/session_log.h"
#include "session/link.h"

namespace tellaris {

StepScope::StepScope(const RunContext& context, int index)
    : ctx(context), j(index), loc(context.table.location(index)), ses(context.run.session(index)) {}

double StepScope::now() const { return ctx.platform.clock->runSeconds(); }

bool StepScope::beforeDeadline() const { return ses.Deadline > now(); }

void StepScope::goTo(Step step, int factor) {
    ses.step = step;
    // The deadline counts from now, not from the old deadline: factor 2 with an RXTIMEOUT of 10
    // gives now + 20.
    ses.Deadline = now() + static_cast<double>(factor) * ctx.settings.RXTIMEOUT;
}

void StepScope::failUnlogged(Reason reason) {
    // The failing step goes into the record before ses.step is overwritten with Failed; the other
    // way round each failure would name step 98.
    ses.failure = {ses.step, std::move(reason)};
    ses.step = Step::Failed;
}

void StepScope::fail(ReasonKind kind) {
    failUnlogged(kind);
    WriteFailureLines(ctx, j, ses.failure.reason);
}

void StepScope::column(Column column, const Cell& cell) { ctx.list.set(j, column, cell); }

Connection& StepScope::connection() {
    if (!ses.connection) throw std::logic_error("location " + std::to_string(j) + " holds no socket");
    return *ses.connection;
}

std::string& StepScope::reply() { return connection().ReceiveBuffer; }

ReplyState StepScope::replyState(std::size_t n) { return ClassifyReply(reply(), n); }

bool StepScope::retry(int limit) {
    // A limit of 2 grants two retries and refuses the third. Retries is not reset here, so the
    // steps set it back to 0 themselves.
    if (ses.Retries >= limit) return false;
    ses.Retries += 1;
    return true;
}

bool StepScope::send(int Cmd, int D5, int D4, int D3, int D2, int D1, int D0) {
    return SendCommand(ctx, connection(), Cmd, D5, D4, D3, D2, D1, D0);
}

void StepScope::endAfterSaving() {
    if (!ses.SaveFailed) {
        goTo(Step::Succeeded);
        return;
    }
    fail(ReasonKind::SaveFiles);
}

int TakeWriterResult(StepScope& s, const WriterResult& result) {
    ReportWriterResult(s.ctx, s.j, result);
    // Only ever set here, so a later file that saves well cannot hide an earlier one that did not;
    // StepDayFileToday clears it.
    if (result.saveFailed) s.ses.SaveFailed = true;
    return result.code;
}

FailureLines FailureLinesOf(const Reason& reason) {
    const std::string text = " " + ReasonText(reason);
    // The report's line keeps a blank after an exclamation mark, none after a plain end.
    return {text + " (", text + (text.back() == '!' ? " " : "")};
}

void WriteFailureLines(const RunContext& ctx, int location, const Reason& reason) {
    if (ctx.run.Round != 2) return;
    const Location& loc = ctx.table.location(location);
    const FailureLines lines = FailureLinesOf(reason);
    WriteLog(ctx, loc.NAME + " - " + loc.LOCATIONCODE + lines.log + std::to_string(ctx.run.Round) + ")",
             LogKind::Stamped);
    WriteAnalyse(ctx, loc.NAME + " - " + loc.LOCATIONCODE + lines.report, AnalyseKind::Stamped, location, Counted::Yes);
}

}  // namespace tellaris
