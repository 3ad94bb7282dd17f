#include "startup/mail_password.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "fakes/fake_platform.h"

namespace tellaris {
namespace {

// The password of a credential folder made here: taken as written where SMTPPWD is empty, never over it.
TEST(MailPassword, TheCredentialGivesThePasswordWhereTheSettingsHoldNone) {
    struct Case {
        std::string ini;         // SMTPPWD as read (upper-cased)
        const char* credential;  // the file's bytes; nullptr for no file
        std::string password;
        PasswordSource source;
    };
    const Case cases[] = {
        {"", "Mixed-Case pa55\n", "Mixed-Case pa55", PasswordSource::Credential},
        {"", "no line end", "no line end", PasswordSource::Credential},
        {"FROM-INI", "Mixed-Case pa55\n", "FROM-INI", PasswordSource::SettingsFile},
        {"", nullptr, "", PasswordSource::None},
        {"", "", "", PasswordSource::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.credential ? c.credential : "no file");
        test::TempDir folder;
        if (c.credential) folder.write("smtp-password", c.credential);
        ::setenv("CREDENTIALS_DIRECTORY", folder.folder().c_str(), 1);
        Settings s;
        s.SMTPPWD = c.ini;
        TakePassword(test::RealFiles(), s);
        ::unsetenv("CREDENTIALS_DIRECTORY");
        EXPECT_EQ(s.SMTPPWD, c.password);
        EXPECT_EQ(s.passwordSource, c.source);
    }
}

}  // namespace
}  // namespace tellaris
