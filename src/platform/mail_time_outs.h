#pragma once

#include <optional>
#include <string>

namespace tellaris {

// How long one mail may take, so that no mail server can hold a run: the connection (up to the
// server's greeting and its answer to the first command), each reply of the server, and the whole mail.
struct MailTimeOuts {
    int connectSeconds = 15;
    int replySeconds = 30;
    int wholeSeconds = 120;

    bool operator==(const MailTimeOuts&) const = default;
};

// The environment variable that sets other time-outs, as "connect,reply,whole" in whole seconds
// (for tests, and for a site whose server is known to be slow).
inline constexpr const char* MailTimeOutsVariable = "TELLARIS_MAIL_TIMEOUTS";

// "connect,reply,whole", each a whole number of seconds from 1 to 3600; nothing for any other text.
std::optional<MailTimeOuts> ParseMailTimeOuts(const std::string& text);

// The text of the environment variable; nothing where it is not set.
std::optional<std::string> MailTimeOutsVariableText();

// The time-outs the environment variable sets, or the defaults where it is not set or not valid.
MailTimeOuts MailTimeOutsFromEnvironment();

// "connect 15 s, each reply 30 s, whole mail 120 s"
std::string MailTimeOutsText(const MailTimeOuts& timeOuts);

}  // namespace tellaris
