#pragma once

#include <string>

namespace tellaris {

// The bytes of a book or settings text as UTF-8, which JSON and the metrics format require: valid UTF-8
// as it is, anything else read as Latin-1, as the window shows it.
std::string Utf8Text(const std::string& bytes);

}  // namespace tellaris
