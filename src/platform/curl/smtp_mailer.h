#pragma once

#include "platform/mail_component.h"
#include "platform/mail_time_outs.h"

#include <string>

namespace tellaris {

// The mail sender on libcurl: one SMTP dialogue per send, a MIME message with the text and every
// attachment, AUTH only when a user id is set, STARTTLS whenever the server offers it (and nothing
// without it where the mail requires it). A dead or stalling server fails the mail within the time-outs
// (as TimedOut); every failure is returned as (CURLcode, text), the text naming the stage of the
// dialogue and the server's reply there, without the password; a mail that only some recipients got is
// a failure naming the others. send never throws.
class SmtpMailer : public MailSender {
public:
    // caFile: the certificates to check a server's against instead of the system's (for tests).
    explicit SmtpMailer(MailTimeOuts timeOuts = {}, std::string caFile = {});

    std::optional<MailFailure> send(const MailMessage& mail, const std::atomic<bool>& stop) override;
    int notSentNumber() const override;  // an aborted transfer
    int faultNumber() const override;    // a failed start

private:
    const MailTimeOuts timeOuts_;
    const std::string caFile_;
};

}  // namespace tellaris
