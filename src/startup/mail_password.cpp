#include "startup/mail_password.h"

#include <cstdlib>

namespace tellaris {

namespace {

// Longer than any password a mail server takes.
constexpr std::size_t MostPasswordBytes = 4096;

std::optional<std::string> ReadPassword(FileSystem& files, const std::string& path) {
    FileRead file = files.read(path, MostPasswordBytes);
    if (!file.read()) return std::nullopt;
    std::string text = std::move(file.bytes);
    // A credential written by echo or an editor ends in a line end that is no part of the password.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
    return text;
}

}  // namespace

std::optional<std::string> PasswordCredentialPath() {
    // NOLINTNEXTLINE(concurrency-mt-unsafe): read while starting up, before any other thread
    const char* folder = std::getenv("CREDENTIALS_DIRECTORY");
    if (!folder || *folder == '\0') return std::nullopt;
    const std::string within = folder;
    return within + (within.back() == '/' ? "" : "/") + PasswordCredential;
}

void TakePassword(FileSystem& files, Settings& settings) {
    if (!settings.SMTPPWD.empty()) {
        settings.passwordSource = PasswordSource::SettingsFile;
        return;
    }
    settings.passwordSource = PasswordSource::None;
    const auto path = PasswordCredentialPath();
    if (!path) return;
    if (auto password = ReadPassword(files, *path); password && !password->empty()) {
        settings.SMTPPWD = std::move(*password);
        settings.passwordSource = PasswordSource::Credential;
    }
}

}  // namespace tellaris
