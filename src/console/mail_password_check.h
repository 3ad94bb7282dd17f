#pragma once

#include <ostream>
#include <string>

#include "platform/file_system.h"
#include "startup/settings.h"

namespace tellaris {

// --check's lines about the mail password: where it comes from, and a warning where Tellaris.ini that
// holds it can be read by others than its owner, where it holds lower-case letters (it is sent
// upper-cased) and where it may go out unencrypted (SMTPTLS not require). Never the password itself.
void ShowMailPassword(FileSystem& files, const Settings& settings, const std::string& programFolder, std::ostream& out);

}  // namespace tellaris
