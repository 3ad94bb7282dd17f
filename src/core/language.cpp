/*
 * Maps a code to a Language by exact match, case included; both readers share one function and
 * differ only in the German code, so "D" at start-up gives English.
 */
#include "core/language.h"

namespace tellaris {

namespace {

Language Read(const std::string& code, const char* german) {
    if (code == "NL") return Language::Dutch;
    if (code == german) return Language::German;
    if (code == "FR") return Language::French;
    return Language::English;
}

}  // namespace

Language LanguageOf(const std::string& code) { return Read(code, "D"); }

Language StartupLanguageOf(const std::string& code) { return Read(code, "DL"); }

}  // namespace tellaris
