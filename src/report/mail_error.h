#pragma once

#include <string>

#include "platform/mail_component.h"

namespace tellaris {

struct ReportContext;

// Sends the mail and hands a failure to the MailError handler. True when the mail was handed over.
bool SendMail(const ReportContext& ctx, MailComponent& mail);

// The session log's text of a MailError: "E-mail: [" + number + "] " + text.
std::string MailErrorText(int number, const std::string& text);

// The main window's handler of the mail component's MailError event, shared by both front ends.
void OnMailError(const ReportContext& ctx, int number, const std::string& text);

}  // namespace tellaris
