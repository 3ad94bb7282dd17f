#pragma once

#include "platform/mail_component.h"

namespace tellaris {

// The mail component on libcurl: one SMTP dialogue per send, a MIME message with the text and
// every attachment, AUTH only when a user id is set, STARTTLS whenever the server offers it.
// Every failure is returned as (CURLcode, text), without the password; send never throws.
class SmtpMailer : public MailComponent {
public:
    SmtpMailer();

    std::optional<MailFailure> send() override;

    // Bounds of one send, so that a dead or stalling server cannot hang a run.
    long connectTimeoutSeconds = 15;
    long totalTimeoutSeconds = 120;
    long lowSpeedSeconds = 30;  // aborts when less than a byte a second moves for this long
};

}  // namespace tellaris
