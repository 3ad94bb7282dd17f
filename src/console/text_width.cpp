/*
 * Measures, cuts and wraps UTF-8 text, counting one column for each byte that does not continue a
 * character; cutting and wrapping both use this measure.
 */
#include "console/text_width.h"

#include <algorithm>

namespace tellaris {

namespace {

bool Continues(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::size_t DisplayWidth(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return !Continues(c); }));
}

std::string CutToWidth(const std::string& text, std::size_t width) {
    if (DisplayWidth(text) <= width) return text;
    if (width == 0) return {};
    std::size_t columns = 0;
    std::size_t end = 0;
    // Room for the mark: width - 1 columns of the text.
    while (end < text.size() && columns < width - 1) {
        // A character's first byte takes its continuation bytes along, so the cut cannot split it;
        // "abcdef" at width 4 becomes "abc…".
        ++end;
        while (end < text.size() && Continues(text[end])) ++end;
        ++columns;
    }
    return text.substr(0, end) + "…";
}

std::string Wrapped(const std::string& text, std::size_t column, std::size_t indent, std::size_t width) {
    std::string out;
    bool lineStart = true;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        // The 1 is the space before the word: at column 7 of 10 a word of 2 still fits, one of 3
        // moves down. The first word is never moved, however wide.
        if (!lineStart && column + 1 + DisplayWidth(word) > width) {
            out += "\n" + std::string(indent, ' ');
            column = indent;
        } else if (!lineStart) {
            out += ' ';
            ++column;
        }
        out += word;
        column += DisplayWidth(word);
        lineStart = false;
        // Skips the space found: of two in a row the second yields an empty word and so stays,
        // while a single one at the text's end is dropped.
        start = end + 1;
    }
    return out;
}

}  // namespace tellaris
