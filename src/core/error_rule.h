#pragma once

#include <string>

namespace tellaris {

struct AppContext;

// The program-wide rule for an error a routine caught: a message box, or silence with the A switch.
void ReportError(AppContext& ctx, const std::string& text);

// A message that is shown whatever the switches are.
void ShowMessage(AppContext& ctx, const std::string& text);

}  // namespace tellaris
