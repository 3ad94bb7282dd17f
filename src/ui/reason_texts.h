#pragma once

#include <string>

namespace tellaris {

// Why a session failed, as the window shows it: the failure text of the session log and the reports,
// which keep their own words, in the window's language ("NL", "D" or "FR"; English otherwise). A text
// the table does not know, such as an unforeseen error's own, is shown as it is.
std::string ReasonText(const std::string& reason, const std::string& language);

}  // namespace tellaris
