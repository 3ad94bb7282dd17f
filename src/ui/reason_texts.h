#pragma once

#include <string>

namespace tellaris {

// Why a session failed, as the window shows it: the failure text of the session log and the reports,
// which keep their own words, in the window's language ("NL", "D" or "FR"; English otherwise). A text
// the table does not know, such as an unforeseen error's own, is shown as it is.
std::string ReasonText(const std::string& reason, const std::string& language);

// What failed in a few words, in the window's language ("clock: no answer"); empty for a text the table
// does not know.
std::string ReasonWord(const std::string& reason, const std::string& language);

// The reason as the state cell shows it: its few words first, where there are such, then its text
// ("clock: no answer – Receiving date/time failed!").
std::string ReasonLine(const std::string& reason, const std::string& language);

}  // namespace tellaris
