#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fakes/fake_platform.h"
#include "shell_output.h"

namespace tellaris::test {
namespace {

namespace fs = std::filesystem;

const char* const Services[] = {"tellaris-cli@.service", "tellaris-cli-late@.service"};

fs::path UnitFile(const std::string& unit) { return fs::path(TELLARIS_SOURCE_DIR) / "packaging/systemd" / unit; }

// The [Service] lines from ProtectSystem= on: the sandbox, the same in both services.
std::string Sandbox(const std::string& unit) {
    const std::string text = ReadFile(UnitFile(unit));
    const std::size_t at = text.find("\nProtectSystem=");
    return at == std::string::npos ? "" : text.substr(at);
}

// systemd rates each service's exposure at 3.0 or less out of 10 (the threshold is in tenths).
TEST(Services, AreExposedAtMostThreeOutOfTen) {
    if (!HaveProgram("systemd-analyze"))
        GTEST_SKIP() << "systemd-analyze is missing (Debian package systemd): the sandbox is not rated";
    for (const char* unit : Services) {
        int status = -1;
        const std::string rating =
            Output("systemd-analyze security --offline=yes --threshold=30 " + Quoted(UnitFile(unit)) + " 2>/dev/null",
                   &status);
        EXPECT_EQ(status, 0) << unit << "\n" << rating;
        EXPECT_NE(rating.find("Overall exposure level"), std::string::npos) << rating;
    }
}

// Every setting is one systemd knows and takes as written; the programs are this build's, where the
// package puts /usr/bin.
TEST(Services, PassSystemdsCheckOfUnitFiles) {
    if (!HaveProgram("systemd-analyze"))
        GTEST_SKIP() << "systemd-analyze is missing (Debian package systemd): the units are not checked";
    TempDir folder;
    const std::string program = fs::path(TELLARIS_BUILD_DIR).string() + "/bin/tellaris-cli";
    std::string files;
    for (const char* unit : Services) {
        std::string text = ReadFile(UnitFile(unit));
        for (std::size_t at; (at = text.find("/usr/bin/tellaris-cli")) != std::string::npos;)
            text.replace(at, 21, program);
        folder.write(unit, text);
        files += " " + Quoted(folder.path() / unit);
    }
    int status = -1;
    const std::string complaints = Output("systemd-analyze verify --man=no" + files + " 2>&1", &status);
    EXPECT_EQ(status, 0) << complaints;
    EXPECT_EQ(complaints, "");
}

TEST(Services, TheNightlyRunAndTheLateCallShareOneSandbox) {
    ASSERT_NE(Sandbox(Services[0]), "");
    EXPECT_EQ(Sandbox(Services[0]), Sandbox(Services[1]));
}

}  // namespace
}  // namespace tellaris::test
