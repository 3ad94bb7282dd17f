/*
 * Turns the variable's text into three time-outs, all or nothing: a single bad part makes the
 * parse fail, and the caller then gets the defaults for all three.
 */
#include "platform/mail_time_outs.h"

#include <cstdlib>

namespace tellaris {

namespace {

constexpr int MostSeconds = 3600;

std::optional<int> Seconds(const std::string& text) {
    // Four characters are enough for 3600, and the limit keeps value at 9999 or less, so the sum
    // below cannot overflow.
    if (text.empty() || text.size() > 4) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > MostSeconds) return std::nullopt;
    return value;
}

}  // namespace

std::optional<MailTimeOuts> ParseMailTimeOuts(const std::string& text) {
    const auto first = text.find(',');
    const auto second = first == std::string::npos ? first : text.find(',', first + 1);
    // Exactly two commas pass; without a first one, second is npos as well. "15,30,120" has them
    // at 2 and 5, so the parts are "15", two characters from 3, and the rest from 6.
    if (second == std::string::npos || text.find(',', second + 1) != std::string::npos) return std::nullopt;
    const auto connect = Seconds(text.substr(0, first));
    const auto reply = Seconds(text.substr(first + 1, second - first - 1));
    const auto whole = Seconds(text.substr(second + 1));
    if (!connect || !reply || !whole) return std::nullopt;
    return MailTimeOuts{*connect, *reply, *whole};
}

std::optional<std::string> MailTimeOutsVariableText() {
    // NOLINTNEXTLINE(concurrency-mt-unsafe): read while starting up, before any other thread
    const char* text = std::getenv(MailTimeOutsVariable);
    if (!text) return std::nullopt;
    return std::string(text);
}

MailTimeOuts MailTimeOutsFromEnvironment() {
    const auto text = MailTimeOutsVariableText();
    if (!text) return {};
    // An invalid text is not reported here; it gives the same result as an unset variable.
    return ParseMailTimeOuts(*text).value_or(MailTimeOuts{});
}

std::string MailTimeOutsText(const MailTimeOuts& t) {
    return "connect " + std::to_string(t.connectSeconds) + " s, each reply " + std::to_string(t.replySeconds) +
           " s, whole mail " + std::to_string(t.wholeSeconds) + " s";
}

}  // namespace tellaris
