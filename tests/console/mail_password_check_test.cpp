/*
 * Runs ShowMailPassword on a real settings file in a temporary folder and searches the text it
 * writes. The two cases set opposite conditions, so each warning is seen both to come and to stay
 * away. The settings object is filled by hand beside the file, whose part is to supply the access
 * mode.
 */
#include "console/mail_password_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "fakes/fake_platform.h"

namespace tellaris {
namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// --check names the password's source and warns of a readable settings file, lower case and no TLS rule,
// never showing the password.
TEST(MailPasswordCheck, NamesTheSourceAndWarns) {
    struct Case {
        bool lowerCase;
        std::filesystem::perms mode;
        MailTls tls;
        bool readable, lower, clear;
    };
    using std::filesystem::perms;
    const Case cases[] = {
        {true, perms::owner_read | perms::owner_write | perms::others_read, MailTls::Try, true, true, true},
        {false, perms::owner_read | perms::owner_write, MailTls::Require, false, false, false},
    };
    for (const Case& c : cases) {
        test::TempDir home;
        home.write("Tellaris.ini", "[TELLARIS]\nSMTPPWD=secret\n");
        // The file is written first, since a mode can only be set on a file that exists.
        std::filesystem::permissions(home.path() / "Tellaris.ini", c.mode);
        Settings s;
        s.SMTPPWD = "SECRET";
        s.passwordHadLowerCase = c.lowerCase;
        s.SMTPTLS = c.tls;
        std::ostringstream out;
        ShowMailPassword(test::RealFiles(), s, home.folder(), out);
        const std::string text = out.str();
        EXPECT_TRUE(Contains(text, "Mail password: from SMTPPWD in " + home.folder() + "Tellaris.ini\n")) << text;
        EXPECT_EQ(Contains(text, "can be read by others than its owner"), c.readable) << text;
        EXPECT_EQ(Contains(text, "holds lower-case letters"), c.lower) << text;
        EXPECT_EQ(Contains(text, "SMTPTLS is not require"), c.clear) << text;
        // The file holds the password in small letters and the settings hold it in capitals, so
        // both spellings are searched for.
        EXPECT_FALSE(Contains(text, "SECRET") || Contains(text, "secret")) << text;
    }
}

}  // namespace
}  // namespace tellaris
