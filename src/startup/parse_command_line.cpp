/*
 * Joins the arguments into one line, splits it again at single blanks and sets a flag in the
 * settings for each switch found among the first tokens.
 */
#include "core/text.h"
#include "startup/startup.h"

namespace tellaris {

// The first character is dropped whatever it is, so "/a" and "-A" both give "A". substr(1) would
// throw on an empty word.
std::string SwitchName(const std::string& word) { return word.empty() ? std::string() : AsciiUpper(word).substr(1); }

bool NamesASwitch(const std::string& word) {
    const std::string name = SwitchName(word);
    return name == "A" || name == "S" || name == "TDO" || name == "E";
}

void ParseCommandLine(Settings& settings, const std::vector<std::string>& arguments) {
    std::string commandLine = "X";
    for (const auto& argument : arguments) commandLine += " " + argument;
    commandLine = Trim(commandLine);

    // Split at every single blank: two blanks in a row give an empty token. Token 0 is the "X".
    std::vector<std::string> tokens;
    std::size_t start = 0;
    for (;;) {
        const std::size_t blank = commandLine.find(' ', start);
        tokens.push_back(commandLine.substr(start, blank - start));
        if (blank == std::string::npos) break;
        start = blank + 1;
    }

    // An empty token uses up one of the six places, so doubled blanks can push a later switch out
    // of reach.
    for (std::size_t i = 1; i <= 6 && i < tokens.size(); ++i) {
        const std::string name = SwitchName(tokens[i]);
        if (name == "A")
            settings.SwitchA = true;
        else if (name == "S")
            settings.SwitchS = true;
        else if (name == "TDO")
            settings.SwitchTDO = true;
        else if (name == "E")
            settings.SwitchE = true;
    }
}

}  // namespace tellaris
