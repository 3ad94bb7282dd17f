/*
 * Runs EnsureDirectory on real folders and checks both of its results: the return value, true on
 * failure, and the path argument, rewritten in place. On success the path comes back absolute,
 * with single separators and one closing slash; on failure it keeps its passed text. The fixture
 * gives each test a new temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fakes/more/case_name.h"
#include "fakes/fake_platform.h"
#include "platform/posix/posix_file_system.h"
#include "startup/ensure_directory.h"

namespace tellaris {
namespace {

namespace fs = std::filesystem;

class EnsureDirectoryTest : public ::testing::Test {
protected:
    test::TempDir tmp;
    PosixFileSystem files;
    // Built from tmp, so it must be declared after it: members are initialised in the order of
    // declaration.
    std::string root = tmp.path().string();
};

TEST_F(EnsureDirectoryTest, CreatesEveryMissingLevelAndEndsThePathInASlash) {
    std::string path = root + "/a/b/c";
    EXPECT_FALSE(EnsureDirectory(files, path));
    EXPECT_EQ(path, root + "/a/b/c/");
    EXPECT_TRUE(fs::is_directory(root + "/a/b/c"));
}

TEST_F(EnsureDirectoryTest, AnExistingFolderIsFound) {
    fs::create_directories(root + "/data");
    std::string path = root + "/data/";
    EXPECT_FALSE(EnsureDirectory(files, path));
    EXPECT_EQ(path, root + "/data/");
}

TEST_F(EnsureDirectoryTest, DoubledSeparatorsNameOneLevel) {
    std::string path = root + "//a///b";
    EXPECT_FALSE(EnsureDirectory(files, path));
    EXPECT_EQ(path, root + "/a/b/");
    EXPECT_TRUE(fs::is_directory(root + "/a/b"));
}

TEST_F(EnsureDirectoryTest, ARelativePathIsTakenFromTheBaseFolder) {
    std::string path = "data/day";
    EXPECT_FALSE(EnsureDirectory(files, path, tmp.folder()));
    EXPECT_EQ(path, root + "/data/day/");
    EXPECT_TRUE(fs::is_directory(root + "/data/day"));
}

struct FailureCase {
    const char* name;
    std::string path;  // taken under the temporary folder unless asGiven
    bool asGiven = false;
};

class EnsureDirectoryFailure : public EnsureDirectoryTest, public ::testing::WithParamInterface<FailureCase> {};

// Tests may run as root, where permissions stop nothing: a level under a regular file cannot be made.
TEST_P(EnsureDirectoryFailure, FailsAndLeavesThePathAsPassed) {
    // A regular file blocks the levels under it, so "file/sub/deeper" already fails at "sub".
    test::WriteFile(tmp.path() / "file", "not a folder");
    const auto& c = GetParam();
    std::string path = c.path;
    if (!c.asGiven) path = root + "/" + path;
    // A copy is needed because EnsureDirectory writes into the string it is handed.
    const std::string passed = path;
    EXPECT_TRUE(EnsureDirectory(files, path)) << c.name;
    EXPECT_EQ(path, passed) << c.name;
    EXPECT_FALSE(fs::exists(root + "/file/sub"));
}

// The asGiven entries must go in without root: "data" put under root would be an absolute path
// that can be made, while alone and without a base folder it has to fail.
INSTANTIATE_TEST_SUITE_P(Cases, EnsureDirectoryFailure,
                         ::testing::Values(FailureCase{"empty", "", true}, FailureCase{"one character", "/", true},
                                           FailureCase{"one letter", "d", true},
                                           FailureCase{"under a file", "file/sub/deeper"},
                                           FailureCase{"a file itself", "file"},
                                           FailureCase{"relative without base", "data", true}),
                         test::NamedBy([](const FailureCase& c) { return std::string(c.name); }));

}  // namespace
}  // namespace tellaris
