#pragma once

#include <string>
#include <vector>

namespace tellaris {

// The addresses of a setting that lists several, separated by "," or ";", each trimmed; empty ones
// dropped.
std::vector<std::string> MailAddresses(const std::string& list);

}  // namespace tellaris
