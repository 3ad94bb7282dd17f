#pragma once

#include "platform/mail_component.h"
#include "platform/mail_time_outs.h"

namespace tellaris {

// The mail sender on libcurl: one SMTP dialogue per send, a MIME message with the text and every
// attachment, AUTH only when a user id is set, STARTTLS whenever the server offers it. A dead or stalling
// server fails the mail within the time-outs (as TimedOut); every failure is returned as (CURLcode, text),
// without the password; send never throws.
class SmtpMailer : public MailSender {
public:
    explicit SmtpMailer(MailTimeOuts timeOuts = {});

    std::optional<MailFailure> send(const MailMessage& mail, const std::atomic<bool>& stop) override;

private:
    const MailTimeOuts timeOuts_;
};

}  // namespace tellaris
