#pragma once

#include <ctime>
#include <optional>
#include <string>

namespace tellaris {

// "smtp://host:port" from "host", "host:port", "[v6]" or "[v6]:port" (default port 25), and
// "smtps://host:port" from the same behind "smtps://" (default port 465); nothing
// when the text holds anything else, so that it can never change what the URL means.
std::optional<std::string> SmtpUrl(const std::string& server);

// The address of an envelope command: "Name <a@b>" and "a@b" both give "<a@b>".
std::string EnvelopeAddress(const std::string& address);

// A header value as it may stand in a mail: plain ASCII unchanged, anything else as encoded words
// in UTF-8 when the bytes are UTF-8, else in Latin-1.
std::string EncodedHeaderText(const std::string& text);

// True when the bytes are well-formed UTF-8 (plain ASCII included).
bool IsUtf8(const std::string& bytes);

// "Fri, 18 Dec 2026 15:24:16 +0100" in local time, with English names whatever the locale.
std::string MailDate(std::time_t when);

// A unique "<...@domain>", the domain taken from the sender's address.
std::string MessageId(const std::string& mailfrom);

// Every line end as CR LF, as SMTP wants it.
std::string CrLfText(const std::string& text);

// The text with every occurrence of the secret blotted out.
std::string WithoutSecret(std::string text, const std::string& secret);

}  // namespace tellaris
