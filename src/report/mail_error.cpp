#include "report/mail_error.h"

#include "report/report_state.h"
#include "report/session_log.h"

namespace tellaris {

std::string MailErrorText(int number, const std::string& text) {
    return "E-mail: [" + std::to_string(number) + "] " + text;
}

void OnMailError(const ReportContext& ctx, int number, const std::string& text) {
    // Cleared first: events let run by the log write must already see the failure.
    ctx.report.MailSentOk = false;
    ctx.report.MailErrors.push_back(MailErrorText(number, text));
    WriteLog(ctx, ctx.report.MailErrors.back(), LogKind::Stamped);
}

bool SendMail(const ReportContext& ctx, MailComponent& mail) {
    const auto failure = mail.send();
    if (failure) OnMailError(ctx, failure->number, failure->text);
    return !failure;
}

}  // namespace tellaris
