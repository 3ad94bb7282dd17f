/*
 * Decides how many colours standard output can show and wraps table lines in the escape codes of
 * their row state. StdoutColours reads the environment and leaves the decision to ColoursOf, which
 * depends on its arguments alone. ColouredTableLine finds the session behind a line and passes its
 * state to InRowStateColours.
 */
#include "console/row_colours.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace tellaris {

namespace {

// Background and weight of a state: xterm's 256-colour cube nearest to Okabe-Ito, and the basic eight.
struct Sgr {
    int many;
    int basic;
    bool bold;
};

Sgr SgrOf(RowState state) {
    switch (state) {
        case RowState::Waiting: return {74, 46, false};       // sky blue / cyan
        case RowState::Running: return {227, 43, false};      // yellow
        case RowState::Ok: return {36, 42, false};            // bluish green / green
        case RowState::CalledAgain: return {214, 45, false};  // orange / magenta
        case RowState::Failed: return {166, 41, true};        // vermillion / red
        case RowState::Stopped: return {175, 47, false};      // reddish purple / grey
        case RowState::None: break;
    }
    return {0, 0, false};
}

}  // namespace

TerminalColours ColoursOf(bool isTerminal, const char* term, const char* colorTerm, const char* noColor) {
    // Tested first, so NO_COLOR wins over COLORTERM; set but empty, it counts as not set.
    if (!isTerminal || (noColor && *noColor)) return TerminalColours::None;
    if (!term || !*term || std::strcmp(term, "dumb") == 0) return TerminalColours::None;
    // Either sign is enough: a TERM of xterm-256color, or any COLORTERM that is not empty.
    if ((colorTerm && *colorTerm) || std::strstr(term, "256") != nullptr) return TerminalColours::Many;
    return TerminalColours::Basic;
}

TerminalColours StdoutColours() {
    // Read while starting up, before any other thread. NOLINTBEGIN(concurrency-mt-unsafe)
    return ColoursOf(isatty(STDOUT_FILENO) == 1, std::getenv("TERM"), std::getenv("COLORTERM"),
                     std::getenv("NO_COLOR"));
    // NOLINTEND(concurrency-mt-unsafe)
}

std::string InRowStateColours(const std::string& line, RowState state, TerminalColours colours) {
    if (colours == TerminalColours::None || state == RowState::None) return line;
    const Sgr sgr = SgrOf(state);
    const std::string background =
        colours == TerminalColours::Many ? "48;5;" + std::to_string(sgr.many) : std::to_string(sgr.basic);
    // Black text (30) on the state's background: Failed gives 48;5;166;30;1 with many colours and
    // 41;30;1 with the basic ones. The closing reset keeps the colours from running into the next
    // line.
    return "\x1b[" + background + ";30" + (sgr.bold ? ";1" : "") + "m" + line + "\x1b[0m";
}

std::string ColouredTableLine(const Program& ctx, const std::vector<int>& rows, std::size_t i, const std::string& line,
                              TerminalColours colours) {
    if (i == 0 || i > rows.size()) return line;
    return InRowStateColours(line, RowStateOf(ctx.run.session(rows[i - 1]), ctx.run.Running), colours);
}

}  // namespace tellaris
