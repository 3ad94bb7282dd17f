#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "fakes/fake_platform.h"
#include "platform/read_file.h"

namespace tellaris {
namespace {

using Kind = FileRead::Kind;

// Whatever stands under the name, the read answers at once: a FIFO without a writer, a link to an endless
// device and a folder are not read, a file larger than its kind can be is not read either.
TEST(ReadFileWithin, ReadsOnlyRegularFilesWithinTheBoundAndAnswersAtOnce) {
    test::TempDir home;
    home.write("small", "attempt\n");
    home.write("at-bound", std::string(16, 'x'));
    home.write("over-bound", std::string(17, 'x'));
    ASSERT_EQ(::mkfifo((home.folder() + "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", home.path() / "zero");
    std::filesystem::create_symlink(home.path() / "small", home.path() / "link-to-small");
    std::filesystem::create_directory(home.path() / "folder");

    const struct {
        const char* name;
        Kind kind;
        std::string bytes;
        std::string problem;
    } cases[] = {
        {"small", Kind::Read, "attempt\n", ""},
        {"link-to-small", Kind::Read, "attempt\n", ""},
        {"at-bound", Kind::Read, std::string(16, 'x'), ""},
        {"over-bound", Kind::TooLarge, "", "larger than 16 bytes, more than such a file ever holds"},
        {"fifo", Kind::NotAFile, "", "not a regular file"},
        {"zero", Kind::NotAFile, "", "not a regular file"},
        {"folder", Kind::NotAFile, "", "not a regular file"},
        {"missing", Kind::Missing, "", "No such file or directory"},
    };
    for (const auto& c : cases) {
        const FileRead read = ReadFileWithin(home.folder() + c.name, 16);
        EXPECT_EQ(read.kind, c.kind) << c.name;
        EXPECT_EQ(read.bytes, c.bytes) << c.name;
        EXPECT_EQ(read.problem, c.problem) << c.name;
    }
}

// The ends of a file are read as the whole of it is: a FIFO or a device under the name is never opened
// for reading in full, and a file no longer than its head has no tail.
TEST(ReadFileEnds, ReadsTheHeadAndTailOfRegularFilesOnly) {
    test::TempDir home;
    home.write("short", "0123");
    home.write("long", "0123456789");
    ASSERT_EQ(::mkfifo((home.folder() + "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", home.path() / "zero");

    const struct {
        const char* name;
        Kind kind;
        std::string head;
        std::string tail;
    } cases[] = {
        {"short", Kind::Read, "0123", ""},
        {"long", Kind::Read, "0123", "789"},
        {"fifo", Kind::NotAFile, "", ""},
        {"zero", Kind::NotAFile, "", ""},
        {"missing", Kind::Missing, "", ""},
    };
    for (const auto& c : cases) {
        const FileEnds ends = ReadFileEnds(home.folder() + c.name, 4, 3);
        EXPECT_EQ(ends.head.kind, c.kind) << c.name;
        EXPECT_EQ(ends.head.bytes, c.head) << c.name;
        EXPECT_EQ(ends.tail, c.tail) << c.name;
    }
}

}  // namespace
}  // namespace tellaris
