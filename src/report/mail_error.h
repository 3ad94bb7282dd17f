#pragma once

#include <string>

#include "platform/mail_component.h"
#include "report/session_log.h"

namespace tellaris {

struct ReportContext;

// Which of a mail's addresses got it: a server may refuse one and take the mail for the other.
struct Recipients {
    bool sendto = false;
    bool cc = false;
};

// Sets the mail server's login and TLS rule from the settings on the component.
void SetMailLogin(const ReportContext& ctx, MailComponent& mail);

// Hands the mail to the platform's queue and waits for it, letting events run meanwhile (so that a Stop
// can end it); a failure goes to the MailError handler. what names the mail in its failure line ("data
// files of location Harbour"), with its addresses.
Recipients SendMail(const ReportContext& ctx, MailComponent& mail, const std::string& what);

// Hands the mail to the queue and goes on at once: the run's other conversations must not wait for a
// mail server. Its outcome is taken later (TakeMailOutcomes): a failure goes to the MailError handler,
// and then afterText is logged with afterKind whether the mail failed or not.
void PostMail(const ReportContext& ctx, MailComponent& mail, const std::string& what, const std::string& afterText,
              LogKind afterKind);

// Takes the outcomes of the posted mails that are done, in the order they were posted.
void TakeMailOutcomes(const ReportContext& ctx);

// Takes the outcome of every posted mail, waiting for the last, letting events run meanwhile.
void AwaitMailOutcomes(const ReportContext& ctx);

// The session log's text of a MailError: "E-mail: [" + number + "] " + text.
std::string MailErrorText(int number, const std::string& text);

// The main window's handler of the mail component's MailError event, shared by both front ends.
void OnMailError(const ReportContext& ctx, int number, const std::string& text);

}  // namespace tellaris
