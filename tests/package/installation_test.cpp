/*
 * Installs the build into a temporary prefix with cmake and compares what arrives there with the
 * source tree: programs by their mode, man pages and examples by their content, unit files by
 * their presence. The man page tests need no installation; they read the pages from the source
 * folder, one through groff and one as text. External commands run through Output, whose text
 * serves as the failure message.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/version.h"
#include "fakes/fake_platform.h"
#include "shell_output.h"

namespace tellaris::test {
namespace {

namespace fs = std::filesystem;

// What the Debian package holds is what the install rules put under the prefix (/usr there).
TEST(Installation, HoldsTheProgramsManPagesExamplesAndNightlyUnits) {
    TempDir prefix;
    int status = -1;
    const std::string log = Output(
        "cmake --install " + Quoted(TELLARIS_BUILD_DIR) + " --prefix " + Quoted(prefix.path()) + " 2>&1", &status);
    ASSERT_EQ(status, 0) << log;

    for (const char* program : {"bin/tellaris", "bin/tellaris-cli", "bin/tellaris-sim"}) {
        const fs::path file = prefix.path() / program;
        // A missing file reports perms::unknown, which has all mode bits set, so the check below
        // would pass for it; existence has to be settled first.
        ASSERT_TRUE(fs::exists(file)) << program;
        EXPECT_NE(fs::status(file).permissions() & fs::perms::others_exec, fs::perms::none) << program;
    }
    for (const char* page : {"tellaris.1", "tellaris-cli.1", "tellaris-sim.1"}) {
        const fs::path gz = prefix.path() / "share/man/man1" / (std::string(page) + ".gz");
        // If the page is missing, gzip's complaint goes to stderr and the output stays empty,
        // which differs from the source page.
        EXPECT_EQ(Output("gzip -dc " + Quoted(gz)), ReadFile(fs::path(TELLARIS_SOURCE_DIR) / "man" / page)) << page;
    }
    for (const char* example : {"Tellaris.ini", "Orvelle.ini"}) {
        EXPECT_EQ(ReadFile(prefix.path() / "share/doc/tellaris/examples" / example),
                  ReadFile(fs::path(TELLARIS_SOURCE_DIR) / "examples" / example))
            << example;
    }
    for (const char* unit : {"lib/systemd/system/tellaris-cli@.service", "lib/systemd/system/tellaris-cli@.timer",
                             "lib/systemd/system/tellaris-cli-late@.service",
                             "lib/systemd/system/tellaris-cli-late@.timer", "lib/sysusers.d/tellaris.conf"}) {
        EXPECT_TRUE(fs::exists(prefix.path() / unit)) << unit;
    }
}

TEST(ManPages, FormatWithoutWarnings) {
    for (const char* page : {"tellaris.1", "tellaris-cli.1", "tellaris-sim.1"}) {
        int status = -1;
        // -z drops the formatted page and 2>&1 brings the warnings into the text. Groff can warn
        // and still exit with 0, hence both checks.
        const std::string warnings =
            Output("groff -man -ww -z " + Quoted(fs::path(TELLARIS_SOURCE_DIR) / "man" / page) + " 2>&1", &status);
        EXPECT_EQ(status, 0) << page;
        EXPECT_EQ(warnings, "") << page;
    }
}

// Each page's footer names this version and the one date of the three pages.
TEST(ManPages, FootersNameTheVersionAndOneDate) {
    std::string date;
    for (const char* page : {"tellaris.1", "tellaris-cli.1", "tellaris-sim.1"}) {
        const std::string text = ReadFile(fs::path(TELLARIS_SOURCE_DIR) / "man" / page);
        const std::string head = text.substr(0, text.find('\n'));
        SCOPED_TRACE(head);
        const std::size_t open = head.find(" 1 \"");
        ASSERT_NE(open, std::string::npos);
        // The four matched characters end with the opening quote. With 1 "2026-01-04" the date
        // starts at open + 4 and its closing quote is at open + 14, so the length is 10.
        const std::string pageDate = head.substr(open + 4, head.find('"', open + 4) - open - 4);
        EXPECT_EQ(pageDate.size(), 10u);  // YYYY-MM-DD
        if (date.empty()) date = pageDate;
        EXPECT_EQ(pageDate, date);
        EXPECT_NE(head.find("\"Tellaris " + VersionText() + "\""), std::string::npos);
    }
}

}  // namespace
}  // namespace tellaris::test
