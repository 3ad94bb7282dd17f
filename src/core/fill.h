#pragma once

#include <string>
#include <vector>

namespace tellaris {

// The pattern with %1 to %9 replaced by values[0] to values[8], in one pass: a value that holds "%2" stays
// as it is. A number past the values, and a "%" before anything else, stay in the text.
std::string Fill(const std::string& pattern, const std::vector<std::string>& values);

}  // namespace tellaris
