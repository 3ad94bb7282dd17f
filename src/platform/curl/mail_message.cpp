/*
 * Holds the text work behind a mail: the server URL, envelope addresses, header values, date,
 * message id, line ends and the blotting out of a secret. The functions keep no state between
 * calls. SmtpUrl refuses what it cannot read, whereas the header functions choose an encoding that
 * fits the bytes. EncodedHeaderText relies on IsUtf8 having passed the whole text before it steps
 * through it by character length.
 */
#include "platform/curl/mail_message.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string_view>

#include "core/text.h"

namespace tellaris {

namespace {

bool IsHostChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_';
}

bool IsPort(const std::string& text) {
    // At most five digits reach std::stoi, so it cannot overflow. The digit test below keeps it
    // from throwing on other text.
    if (text.empty() || text.size() > 5) return false;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    const int port = std::stoi(text);
    return port >= 1 && port <= 65535;
}

// Checks the characters alone, not the structure of the address: enough to keep slashes, "@" and
// brackets out of the URL.
bool IsV6Literal(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.';
    });
}

std::string Base64(const std::string& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
        out += {digits[v >> 18], digits[(v >> 12) & 63], digits[(v >> 6) & 63], digits[v & 63]};
    }
    // One or two bytes left over are filled up with zero bits and "=": "Hi" gives the six-bit
    // values 18, 6 and 36, hence "SGk=".
    if (i + 1 == bytes.size()) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        out += {digits[v >> 18], digits[(v >> 12) & 63], '=', '='};
    } else if (i + 2 == bytes.size()) {
        const unsigned v =
            (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        out += {digits[v >> 18], digits[(v >> 12) & 63], digits[(v >> 6) & 63], '='};
    }
    return out;
}

// Length of the UTF-8 sequence that starts at bytes[i]; 0 when it is not well-formed.
std::size_t Utf8Length(const std::string& bytes, std::size_t i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    // The leading bits of the first byte give the length: 110 means two bytes, 1110 three, 11110
    // four. A continuation byte (10) cannot start a sequence and gives 0.
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > bytes.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(bytes[i + k]) >> 6) != 2) return 0;
    }
    return n;
}

}  // namespace

std::optional<std::string> SmtpUrl(const std::string& server) {
    // "smtps://" asks for TLS from the first byte (SMTPS), by default on port 465.
    constexpr std::string_view Tls = "smtps://";
    const bool tls = server.size() > Tls.size() && AsciiUpper(server.substr(0, Tls.size())) == "SMTPS://";
    std::string host = tls ? server.substr(Tls.size()) : server;
    std::string port = tls ? "465" : "25";
    if (!host.empty() && host.front() == '[') {
        const auto close = host.find(']');
        if (close == std::string::npos) return std::nullopt;
        const std::string rest = host.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return std::nullopt;
            port = rest.substr(1);
        }
        // For "[::1]:587" close is 4, so three characters from position 1 give "::1"; the brackets
        // are put back once the content is checked.
        host = host.substr(1, close - 1);
        if (!IsV6Literal(host)) return std::nullopt;
        host = "[" + host + "]";
    } else {
        // Splits at the first colon, so an IPv6 address without brackets leaves colons in the port
        // and is refused.
        if (const auto colon = host.find(':'); colon != std::string::npos) {
            port = host.substr(colon + 1);
            host = host.substr(0, colon);
        }
        if (host.empty() || !std::all_of(host.begin(), host.end(), IsHostChar)) return std::nullopt;
    }
    if (!IsPort(port)) return std::nullopt;
    return (tls ? "smtps://" : "smtp://") + host + ":" + port;
}

std::string EnvelopeAddress(const std::string& address) {
    const auto open = address.rfind('<');
    const auto close = address.rfind('>');
    if (open != std::string::npos && close != std::string::npos && open < close) {
        return address.substr(open, close - open + 1);
    }
    return "<" + address + ">";
}

bool IsUtf8(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = Utf8Length(bytes, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string EncodedHeaderText(const std::string& text) {
    // Control characters, line breaks among them, also fail this test and so end up inside an
    // encoded word.
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
    if (plain) return text;
    const bool utf8 = IsUtf8(text);
    const std::string prefix = utf8 ? "=?UTF-8?B?" : "=?ISO-8859-1?B?";
    // Encoded words of at most 75 characters, never splitting a character.
    constexpr std::size_t ChunkBytes = 36;
    std::string out;
    // 36 bytes make 48 Base64 characters; with prefix and "?=" that is 60 characters for UTF-8 and
    // 65 for Latin-1. A character has at most four bytes, so each round takes at least one and the
    // loop ends.
    for (std::size_t i = 0; i < text.size();) {
        std::size_t end = i;
        while (end < text.size()) {
            const std::size_t n = utf8 ? Utf8Length(text, end) : 1;
            if (end + n - i > ChunkBytes) break;
            end += n;
        }
        // Mail readers drop the space between neighbouring encoded words, so it does not show in
        // the decoded text.
        if (!out.empty()) out += ' ';
        out += prefix + Base64(text.substr(i, end - i)) + "?=";
        i = end;
    }
    return out;
}

std::string MailDate(std::time_t when) {
    static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm t{};
    localtime_r(&when, &t);
    // tm_gmtoff is in seconds east of UTC. An offset of -12600 becomes -210 minutes; the sign is
    // printed apart and 210 splits into 3 and 30, giving "-0330".
    const long offset = t.tm_gmtoff / 60;
    const long absOffset = offset < 0 ? -offset : offset;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld", days[t.tm_wday], t.tm_mday,
                  months[t.tm_mon], t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec, offset < 0 ? '-' : '+',
                  absOffset / 60, absOffset % 60);
    return buffer;
}

std::string MessageId(const std::string& mailfrom) {
    std::string address = EnvelopeAddress(mailfrom);
    // EnvelopeAddress puts angle brackets round both of its results, so cutting one character at
    // each end is valid even for an empty sender.
    address = address.substr(1, address.size() - 2);
    std::string domain = "tellaris.localhost";
    if (const auto at = address.rfind('@'); at != std::string::npos && at + 1 < address.size()) {
        domain = address.substr(at + 1);
    }
    std::random_device rd;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%llx.%08x%08x",
                  static_cast<unsigned long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()),
                  rd(), rd());
    return "<" + std::string(buffer) + "@" + domain + ">";
}

std::string CrLfText(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out += "\r\n";
            // Skips the LF of a CR LF pair, which would otherwise become a second line end.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

std::string WithoutSecret(std::string text, const std::string& secret) {
    // An empty search text is found at every position, so the loop below would not end.
    if (secret.empty()) return text;
    // Searching on behind the four asterisks keeps a secret made of asterisks from being found in
    // its own replacement.
    for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 4)) {
        text.replace(at, secret.size(), "****");
    }
    return text;
}

}  // namespace tellaris
