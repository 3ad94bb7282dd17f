#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tellaris {

// tellaris-cli's command line: its own "--" options, and the window's switches (/A, /S, /TDO, /E), which
// keep their own rule (ParseCommandLine) and are handed on untouched.
class CliArguments {
public:
    enum class Action { Go, Help, Version, Refused };

    Action action = Action::Go;
    std::string refusal;  // with Refused: one line naming the word

    // Whether an option was given, by its name without the dashes ("check").
    bool has(std::string_view name) const;
    // The value of an option that takes one ("" when it was not given).
    std::string value(std::string_view name) const;
    // Every value of an option given more than once, in their order.
    std::vector<std::string> values(std::string_view name) const;
    // The words for ParseCommandLine, in their order.
    const std::vector<std::string>& switches() const { return switches_; }

private:
    friend CliArguments ReadCliArguments(const std::vector<std::string>& arguments);
    std::vector<std::pair<std::string, std::string>> given_;
    std::vector<std::string> switches_;
};

// Reads the arguments after the program name. Nothing is read or called: a word of ours that is unknown,
// lacks its value or lacks the option it belongs with is refused here.
CliArguments ReadCliArguments(const std::vector<std::string>& arguments);

// The usage of every switch and option, for --help.
std::string CliUsage();

}  // namespace tellaris
