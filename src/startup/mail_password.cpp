#include "startup/mail_password.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tellaris {

namespace {

// Longer than any password a mail server takes.
constexpr std::uintmax_t MostPasswordBytes = 4096;

std::optional<std::string> ReadPassword(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > MostPasswordBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
    return (std::filesystem::path(folder) / PasswordCredential).string();
}

void TakePassword(Settings& settings) {
    if (!settings.SMTPPWD.empty()) {
        settings.passwordSource = PasswordSource::SettingsFile;
        return;
    }
    settings.passwordSource = PasswordSource::None;
    const auto path = PasswordCredentialPath();
    if (!path) return;
    if (auto password = ReadPassword(*path); password && !password->empty()) {
        settings.SMTPPWD = std::move(*password);
        settings.passwordSource = PasswordSource::Credential;
    }
}

}  // namespace tellaris
