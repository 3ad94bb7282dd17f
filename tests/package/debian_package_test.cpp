#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "core/version.h"
#include "fakes/fake_platform.h"
#include "shell_output.h"

namespace tellaris::test {
namespace {

namespace fs = std::filesystem;

// The package as cpack builds it from this build, into folder; empty when it was not built.
fs::path BuiltPackage(const fs::path& folder, std::string& log) {
    int status = -1;
    log = Output("cpack -G DEB --config " + Quoted(fs::path(TELLARIS_BUILD_DIR) / "CPackConfig.cmake") + " -B " +
                     Quoted(folder) + " 2>&1",
                 &status);
    if (status != 0) return {};
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".deb") return entry.path();
    return {};
}

// What an administrator checks first: lintian finds no error and no warning in the package.
TEST(DebianPackage, LintianFindsNoErrorAndNoWarning) {
    if (!HaveProgram("lintian") || !HaveProgram("cpack"))
        GTEST_SKIP() << "lintian or cpack is missing (Debian packages lintian, cmake): the package is not checked";
    TempDir folder;
    std::string log;
    const fs::path deb = BuiltPackage(folder.path(), log);
    ASSERT_FALSE(deb.empty()) << log;

    int status = -1;
    const std::string found =
        Output("lintian --fail-on error,warning --tag-display-limit 0 " + Quoted(deb) + " 2>/dev/null", &status);
    EXPECT_EQ(status, 0) << found;
    static const std::regex complaint(R"(^[EW]: .*$)", std::regex::multiline);
    EXPECT_FALSE(std::regex_search(found, complaint)) << found;

    // Lintian reads the changelog but leaves its version to the source package: the newest entry is this one.
    const std::string newest = Output("dpkg-deb --fsys-tarfile " + Quoted(deb) +
                                      " | tar -xOf - ./usr/share/doc/tellaris/changelog.gz | gzip -dc | head -n 1");
    EXPECT_EQ(newest.rfind("tellaris (" + VersionText() + ") ", 0), 0u) << newest;
}

}  // namespace
}  // namespace tellaris::test
