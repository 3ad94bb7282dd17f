#pragma once

#include <string>

namespace tellaris {

struct AppContext;

// The main window's handler of the mail component's MailError event, shared by both front ends.
void OnMailError(AppContext& ctx, int number, const std::string& text);

}  // namespace tellaris
