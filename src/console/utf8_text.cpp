/*
 * Tests a text as a whole and converts it from Latin-1 if it is not UTF-8, so the result is valid
 * UTF-8 for any input. The choice is not made per character: one bad byte makes every byte from
 * 0x80 up count as Latin-1, even within sequences that were well formed.
 */
#include "console/utf8_text.h"

namespace tellaris {

namespace {

bool IsUtf8(const std::string& bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t more = 0;
        unsigned long code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            more = 1;
            code = lead & 0x1Fu;
        } else if ((lead & 0xF0) == 0xE0) {
            more = 2;
            code = lead & 0x0Fu;
        } else if ((lead & 0xF8) == 0xF0) {
            more = 3;
            code = lead & 0x07u;
        } else {
            return false;
        }
        // The last continuation byte sits at i + more, so a sequence cut off by the end fails
        // before it is read.
        if (i + more >= bytes.size()) return false;
        for (std::size_t j = 1; j <= more; ++j) {
            const auto next = static_cast<unsigned char>(bytes[i + j]);
            if ((next & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: C3 A9 starts with code 3 and gives 3 * 64 +
            // 0x29 = 0xE9.
            code = (code << 6) | (next & 0x3Fu);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
        static const unsigned long lowest[] = {0, 0x80, 0x800, 0x10000};
        // The number of continuation bytes is the index: C0 80 gives code 0, below lowest[1] =
        // 0x80, and is refused.
        if (code < lowest[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += more + 1;
    }
    return true;
}

}  // namespace

std::string Utf8Text(const std::string& bytes) {
    if (IsUtf8(bytes)) return bytes;
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text += c;
        } else {
            // Latin-1 codes equal those of Unicode, so two bytes suffice: E9 becomes C3 A9.
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

}  // namespace tellaris
