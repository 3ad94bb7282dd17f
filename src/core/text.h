#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/local_date_time.h"

namespace tellaris {

// Upper-casing of ASCII letters only; every other byte passes unchanged.
std::string AsciiUpper(std::string text);

// Blanks (spaces) removed at both ends; tabs are not blanks.
std::string Trim(const std::string& text);

std::string RemoveTabs(const std::string& text);

// The lines of a text file without their line ends (CR LF or LF); a line end after the last line makes
// no line of its own.
std::vector<std::string> TextLines(const std::string& bytes);

// A number as a text holds it: optional blanks, optional sign, digits with an optional fraction.
std::optional<double> ParseNumber(const std::string& text);

// The nearest whole number of a numeric text, an exact half going to the even neighbour.
std::optional<long long> ParseWholeNumber(const std::string& text);

// At least width digits, zeros in front: Digits(7, 4) gives "0007", Digits(12345, 4) stays "12345".
std::string Digits(int value, std::size_t width);

// At least two digits: 7 gives "07", 123 stays "123".
std::string TwoDigits(int value);

// "1 day", "3 days": a count and its English word.
std::string Plural(std::size_t n, const std::string& word);

std::string DateText(const LocalDateTime& t);  // DD-MM-YYYY
std::string TimeText(const LocalDateTime& t);  // hh:mm:ss

// A piece of outside text fit to quote in a message: at most limit bytes of it, each byte a terminal does
// not show as it is (outside printable ASCII) a "?", and "..." after a cut.
std::string Excerpt(const std::string& text, std::size_t limit);

// The number of single characters to insert, delete or replace to turn a into b (Levenshtein).
std::size_t EditDistance(const std::string& a, const std::string& b);

}  // namespace tellaris
