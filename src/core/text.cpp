/*
 * Reads and forms small pieces of text byte by byte, without regard to the locale. The functions
 * keep no state, and the parsers report unusable input as nullopt instead of throwing.
 * ParseWholeNumber builds on ParseNumber, which trims first, and the date and time texts build on
 * Digits.
 */
#include "core/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tellaris {

std::string AsciiUpper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::string RemoveTabs(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != '\t') out += c;
    }
    return out;
}

std::vector<std::string> TextLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The test against the size drops the empty piece after a final line end: "a\n\nb\n" gives
    // "a", "" and "b".
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::optional<double> ParseNumber(const std::string& text) {
    const std::string t = Trim(text);
    if (t.empty()) return std::nullopt;
    std::size_t i = 0;
    if (t[i] == '+' || t[i] == '-') ++i;
    bool digits = false;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
        ++i;
        digits = true;
    }
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            ++i;
            digits = true;
        }
    }
    // Digits may stand on either side of the point, so "5." and ".5" pass, while "-", "." and
    // "1e5" do not.
    if (!digits || i != t.size()) return std::nullopt;
    // from_chars, not strtod: the front ends run in the operator's locale, whose decimal sign may be a comma.
    const std::size_t from = t[0] == '+' ? 1 : 0;
    // from_chars takes a minus sign but no plus sign, hence the start at 1 after a plus.
    double value = 0;
    const auto [end, error] = std::from_chars(t.data() + from, t.data() + t.size(), value);
    if (error == std::errc::result_out_of_range) return std::nullopt;
    return value;
}

std::optional<long long> ParseWholeNumber(const std::string& text) {
    const auto value = ParseNumber(text);
    // Up to this bound a double holds whole numbers exactly, and the conversion to long long
    // cannot overflow.
    if (!value || std::fabs(*value) > 9.0e15) return std::nullopt;
    return static_cast<long long>(std::nearbyint(*value));
}

std::string Plural(std::size_t n, const std::string& word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

std::string Digits(int value, std::size_t width) {
    std::string text = std::to_string(value);
    return text.size() < width ? std::string(width - text.size(), '0') + text : text;
}

std::string TwoDigits(int value) { return Digits(value, 2); }

std::string DateText(const LocalDateTime& t) {
    return TwoDigits(t.day) + "-" + TwoDigits(t.month) + "-" + std::to_string(t.year);
}

std::string TimeText(const LocalDateTime& t) {
    return TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" + TwoDigits(t.second);
}

std::size_t EditDistance(const std::string& a, const std::string& b) {
    // One row of the distance table is enough: row[j] is the distance from the part of a read so
    // far to the first j characters of b.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            // The three choices are delete, insert, and replace or keep. For "ab" and "b" the row
            // goes from 0 1 to 1 1 to 2 1, so the distance is 1.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string Excerpt(const std::string& text, std::size_t limit) {
    std::string shown = text.substr(0, limit);
    for (char& c : shown) {
        // Works whether char is signed or not: bytes from 128 up are either negative or above '~'.
        if (c < ' ' || c > '~') c = '?';
    }
    return text.size() > limit ? shown + "..." : shown;
}

}  // namespace tellaris
