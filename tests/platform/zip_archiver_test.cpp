/*
 * Runs the archiver on real files in a temporary folder and reads the result back through
 * ZipContents, which maps entry names to bytes. Besides the return value, the tests count the
 * folder's entries, so a stray working file would show up too.
 */
#include "platform/zip/zip_archiver.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <map>
#include <string>

#include "fakes/fake_platform.h"
#include "zip_contents.h"

namespace tellaris::test {
namespace {

namespace fs = std::filesystem;

TEST(ZipArchiver, StoresEachFileUnderItsNameAlone) {
    TempDir dir;
    // The explicit length keeps the leading zero byte, which would otherwise end the string. The
    // repeated letters add a long stretch that compresses well.
    dir.write("data/DF261218.417", std::string("\x00\x01\xff", 3) + std::string(5000, 'a'));
    dir.write("data/MA2612.417", "20261218;1;2\r\n");
    ZipArchiver archiver;
    const std::string archive = dir.folder() + "1218417.zip";
    ASSERT_TRUE(
        archiver.createArchive(archive, {dir.folder() + "data/DF261218.417", dir.folder() + "data/MA2612.417"}));
    EXPECT_EQ(ZipContents(archive), (std::map<std::string, std::string>{
                                        {"DF261218.417", std::string("\x00\x01\xff", 3) + std::string(5000, 'a')},
                                        {"MA2612.417", "20261218;1;2\r\n"}}));
}

TEST(ZipArchiver, ReplacesAnArchiveOfTheSameName) {
    TempDir dir;
    dir.write("old.417", "old");
    dir.write("new.417", "new");
    ZipArchiver archiver;
    const std::string archive = dir.folder() + "1218417.zip";
    ASSERT_TRUE(archiver.createArchive(archive, {dir.folder() + "old.417"}));
    ASSERT_TRUE(archiver.createArchive(archive, {dir.folder() + "new.417"}));
    EXPECT_EQ(ZipContents(archive), (std::map<std::string, std::string>{{"new.417", "new"}}));
    // Three entries are old.417, new.417 and the archive. The replaced archive must not live on
    // under another name.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 3);
}

TEST(ZipArchiver, FailsWithoutLeavingAnythingUnderTheName) {
    TempDir dir;
    dir.write("a.417", "a");
    ZipArchiver archiver;
    const std::string archive = dir.folder() + "1218417.zip";
    // The first file is readable, so the failure comes from the second, after valid input was
    // already named.
    EXPECT_FALSE(archiver.createArchive(archive, {dir.folder() + "a.417", dir.folder() + "missing.417"}));
    EXPECT_FALSE(archiver.createArchive(archive, {}));
    EXPECT_FALSE(archiver.createArchive(dir.folder() + "no-such-folder/x.zip", {dir.folder() + "a.417"}));
    // After all three failures a.417 stands alone: neither an archive nor a partial one remains.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace tellaris::test
