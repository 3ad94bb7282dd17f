#pragma once

#include <cstdint>
#include <string>

namespace tellaris {

// The language of a text; every text of ours is made from one of these, never from the LANGUAGE code.
enum class Language : std::uint8_t { English, Dutch, German, French };

// LANGUAGE as the window, the run and the console read it: "NL" Dutch, "D" German, "FR" French, any other
// code English.
Language LanguageOf(const std::string& code);

// LANGUAGE as the messages of start-up and of loading the location book read it, where German is "DL".
Language StartupLanguageOf(const std::string& code);

}  // namespace tellaris
