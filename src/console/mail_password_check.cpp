#include "console/mail_password_check.h"

#include <filesystem>

#include "startup/mail_password.h"

namespace tellaris {

void ShowMailPassword(FileSystem& files, const Settings& checked, const std::string& programFolder, std::ostream& out) {
    Settings settings = checked;
    TakePassword(files, settings);
    const std::string ini = programFolder + "Tellaris.ini";
    switch (settings.passwordSource) {
        case PasswordSource::None: return;
        case PasswordSource::SettingsFile: out << "Mail password: from SMTPPWD in " << ini << '\n'; break;
        case PasswordSource::Credential:
            out << "Mail password: from the credential " << PasswordCredential << " ("
                << PasswordCredentialPath().value_or("") << ")" << '\n';
            break;
    }
    if (settings.passwordSource == PasswordSource::SettingsFile) {
        using std::filesystem::perms;
        std::error_code error;
        const perms mode = std::filesystem::status(ini, error).permissions();
        if (!error && (mode & (perms::group_read | perms::others_read)) != perms::none) {
            out << "Warning: " << ini << " holds the mail password and can be read by others than its owner"
                << " (chmod 600, or keep the password in the credential " << PasswordCredential << ")" << '\n';
        }
        if (settings.passwordHadLowerCase) {
            out << "Warning: SMTPPWD holds lower-case letters; it is sent upper-cased (the credential "
                << PasswordCredential << " keeps its case)" << '\n';
        }
    }
    if (settings.SMTPTLS != MailTls::Require) {
        out << "Warning: a mail password is set and SMTPTLS is not require: it goes out unencrypted to a server"
            << " that offers no STARTTLS, or where anyone on the way strips the offer" << '\n';
    }
}

}  // namespace tellaris
