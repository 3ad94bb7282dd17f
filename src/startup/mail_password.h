#pragma once

#include <optional>
#include <string>

#include "platform/file_system.h"
#include "startup/settings.h"

namespace tellaris {

// The name of the service credential that holds the mail password (systemd's LoadCredential=).
inline constexpr const char* PasswordCredential = "smtp-password";

// The credential's path where the service manager hands credentials ($CREDENTIALS_DIRECTORY); nothing
// where it hands none.
std::optional<std::string> PasswordCredentialPath();

// Takes the password from the credential where Tellaris.ini's SMTPPWD is empty, as written (its case
// kept, a final line end dropped), and notes where the password came from.
void TakePassword(FileSystem& files, Settings& settings);

}  // namespace tellaris
