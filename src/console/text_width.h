#pragma once

#include <cstddef>
#include <string>

namespace tellaris {

// The columns UTF-8 text takes on a terminal: continuation bytes take none.
std::size_t DisplayWidth(const std::string& text);

// The text cut to at most width columns; a cut text ends with "…", so that a cut is never taken for the whole.
std::string CutToWidth(const std::string& text, std::size_t width);

// The text broken at spaces into lines of at most width columns, its first line starting at column
// `column`, every further one indented by `indent` spaces. A word longer than a line stands alone, whole.
std::string Wrapped(const std::string& text, std::size_t column, std::size_t indent, std::size_t width);

}  // namespace tellaris
