#include "session/step_support.h"

#include "datafiles/writer_reports.h"
#include "report/analyse.h"
#include "report/session_log.h"
#include "session/link.h"

namespace tellaris {

StepScope::StepScope(AppContext& context, int index)
    : ctx(context), j(index), loc(context.table.location(index)), ses(context.table.session(index)) {}

double StepScope::now() const { return ctx.platform.clock->runSeconds(); }

bool StepScope::beforeDeadline() const { return ses.Deadline > now(); }

void StepScope::goTo(int step, int factor) {
    ses.Step = static_cast<std::int16_t>(step);
    ses.Deadline = now() + static_cast<double>(factor) * ctx.settings.RXTIMEOUT;
}

void StepScope::column(int column, const std::string& text) { ctx.list.setText(j, column, text); }

std::string& StepScope::reply() { return ctx.ReceiveBuffer.at(static_cast<std::size_t>(ses.SocketIndex)); }

bool StepScope::replyOfLength(std::size_t n) {
    const std::string& r = reply();
    return n > 0 && r.size() == n && static_cast<unsigned char>(r[0]) == 0xFF;
}

bool StepScope::replyValid() { return ValidateCheck(ctx, reply(), j); }

int StepScope::replyByte(std::size_t k) { return static_cast<unsigned char>(reply().at(k - 1)); }

bool StepScope::send(int Cmd, int D5, int D4, int D3, int D2, int D1, int D0) {
    return SendCommand(ctx, Cmd, D5, D4, D3, D2, D1, D0, ses.SocketIndex);
}

void StepScope::failureLines(const std::string& message1, const std::string& message2) {
    WriteFailureLines(ctx, j, message1, message2);
}

void StepScope::endAfterSaving() {
    if (!ses.SaveFailed) {
        goTo(97);
        return;
    }
    fail();
    failureLines(" Saving files failed! (", " Saving files failed! ");
}

int TakeWriterResult(StepScope& s, const WriterResult& result) {
    ReportWriterResult(s.ctx, s.j, result);
    if (result.saveFailed) s.ses.SaveFailed = true;
    return result.code;
}

void WriteFailureLines(AppContext& ctx, int location, const std::string& message1, const std::string& message2) {
    if (ctx.run.Round != 2) return;
    const Location& loc = ctx.table.location(location);
    WriteLog(ctx, loc.NAME + " - " + loc.LOCATIONCODE + message1 + std::to_string(ctx.run.Round) + ")", LogKind::Stamped);
    WriteAnalyse(ctx, loc.NAME + " - " + loc.LOCATIONCODE + message2, AnalyseKind::Stamped, location, Counted::Yes);
}

}  // namespace tellaris
