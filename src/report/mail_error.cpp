#include "report/mail_error.h"

#include <algorithm>

#include "report/report_state.h"

namespace tellaris {

namespace {

// How long a wait for a mail sleeps at most before it looks again; the queue's thread wakes it sooner.
constexpr double MailPollSeconds = 0.25;

MailQueue& Queue(const ReportContext& ctx) { return *ctx.platform.mails; }

void WaitFor(const ReportContext& ctx, const MailTicket& ticket) {
    Clock& clock = *ctx.platform.clock;
    while (!ticket.done()) ctx.platform.events->waitForEventsUntil(clock.runSeconds() + MailPollSeconds);
}

std::string Addresses(const MailComponent& mail) {
    return mail.cc.empty() ? mail.sendto : mail.sendto + ", " + mail.cc;
}

// Each failure line says which mail it was and to whom: a run may fail several.
void ReportOutcome(const ReportContext& ctx, const MailTicket& ticket, const std::string& what,
                   const std::string& addresses) {
    const auto& failure = ticket.failure();
    if (!failure) return;
    OnMailError(ctx, failure->number, failure->text + ": " + what + " to " + addresses);
}

bool Got(const MailTicket& ticket, const std::string& address) {
    const auto& failure = ticket.failure();
    if (!failure) return true;
    const auto& got = failure->delivered;
    return std::find(got.begin(), got.end(), address) != got.end();
}

}  // namespace

std::string MailErrorText(int number, const std::string& text) {
    return "E-mail: [" + std::to_string(number) + "] " + text;
}

void OnMailError(const ReportContext& ctx, int number, const std::string& text) {
    // Cleared first: events let run by the log write must already see the failure.
    ctx.report.MailSentOk = false;
    ctx.report.MailErrors.push_back(MailErrorText(number, text));
    WriteLog(ctx, ctx.report.MailErrors.back(), LogKind::Stamped);
}

void SetMailLogin(const ReportContext& ctx, MailComponent& mail) {
    mail.username = ctx.settings.SMTPUID;
    mail.password = ctx.settings.SMTPPWD;
    mail.requireTls = ctx.settings.SMTPTLS == MailTls::Require;
}

Recipients SendMail(const ReportContext& ctx, MailComponent& mail, const std::string& what) {
    const auto ticket = Queue(ctx).submit(mail.message());
    WaitFor(ctx, *ticket);
    ReportOutcome(ctx, *ticket, what, Addresses(mail));
    return {Got(*ticket, mail.sendto), !mail.cc.empty() && Got(*ticket, mail.cc)};
}

void PostMail(const ReportContext& ctx, MailComponent& mail, const std::string& what, const std::string& afterText,
              LogKind afterKind) {
    ctx.report.postedMails.push_back({Queue(ctx).submit(mail.message()), what, Addresses(mail), afterText, afterKind});
    TakeMailOutcomes(ctx);
}

void TakeMailOutcomes(const ReportContext& ctx) {
    auto& posted = ctx.report.postedMails;
    while (!posted.empty() && posted.front().ticket->done()) {
        // Off the list before anything is logged: a log write lets events run.
        const PostedMail mail = std::move(posted.front());
        posted.pop_front();
        ReportOutcome(ctx, *mail.ticket, mail.what, mail.sendto);
        WriteLog(ctx, mail.afterText, mail.afterKind);
    }
}

void AwaitMailOutcomes(const ReportContext& ctx) {
    auto& posted = ctx.report.postedMails;
    while (!posted.empty()) {
        WaitFor(ctx, *posted.front().ticket);
        TakeMailOutcomes(ctx);
    }
}

}  // namespace tellaris
