/*
 * Fills numbered marks in one pass from left to right; an inserted value goes straight to the
 * output and is not scanned for marks.
 */
#include "core/fill.h"

namespace tellaris {

std::string Fill(const std::string& pattern, const std::vector<std::string>& values) {
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        // "%3" gives k = 2, so it is replaced only when there are at least three values.
        const std::size_t k = static_cast<std::size_t>(next - '1');
        if (pattern[i] == '%' && next >= '1' && next <= '9' && k < values.size()) {
            text += values[k];
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

}  // namespace tellaris
