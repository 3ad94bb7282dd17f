#include "report/mail_error.h"

#include "core/app_context.h"
#include "report/session_log.h"

namespace tellaris {

std::string MailErrorText(int number, const std::string& text) {
    return "E-mail: [" + std::to_string(number) + "] " + text;
}

void OnMailError(AppContext& ctx, int number, const std::string& text) {
    // Cleared first: events let run by the log write must already see the failure.
    ctx.MailSentOk = false;
    WriteLog(ctx, MailErrorText(number, text), LogKind::Stamped);
}

bool SendMail(AppContext& ctx, MailComponent& mail) {
    const auto failure = mail.send();
    if (failure) OnMailError(ctx, failure->number, failure->text);
    return !failure;
}

}  // namespace tellaris
