#pragma once

#include <string>
#include <vector>

#include "session/program.h"
#include "session/row_state.h"

namespace tellaris {

// How many colours a terminal shows, as its environment tells: none when the output is no terminal,
// TERM is unset or "dumb", or NO_COLOR is set and not empty.
enum class TerminalColours { None, Basic, Many };

TerminalColours ColoursOf(bool isTerminal, const char* term, const char* colorTerm, const char* noColor);
TerminalColours StdoutColours();

// The line in its row state's colours (the window's, or the nearest of a basic terminal), bold when
// failed; unchanged for RowState::None or without colours. The text itself stays as it is.
std::string InRowStateColours(const std::string& line, RowState state, TerminalColours colours);

// Line i of a location table whose rows are rows (line 0 the captions, line i row rows[i - 1]) in its
// row's colours; the caption line and lines after the rows stay plain.
std::string ColouredTableLine(const Program& ctx, const std::vector<int>& rows, std::size_t i, const std::string& line,
                              TerminalColours colours);

}  // namespace tellaris
