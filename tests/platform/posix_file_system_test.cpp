#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

#include "fakes/fake_platform.h"
#include "platform/posix/posix_file_system.h"
#include "platform/save_batch.h"

namespace tellaris::test {
namespace {

namespace fs = std::filesystem;

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

int FailingSync(int) {
    errno = EIO;
    return -1;
}

// Several files share one flush of their file system; when it fails, no file of the batch is placed.
TEST(PosixFileSystem, AFailingFlushOfTheFileSystemSavesNoFileOfTheBatch) {
    TempDir dir;
    DurabilityCalls calls;
    calls.syncfs = FailingSync;
    PosixFileSystem files(calls);
    WriteFile(dir.path() / "b", "earlier");
    SaveBatch batch(files);
    ASSERT_FALSE(batch.add(dir.folder() + "a", "new a"));
    ASSERT_FALSE(batch.add(dir.folder() + "b", "new b"));
    const std::vector<SaveFailure> failures = batch.commit();
    ASSERT_EQ(failures.size(), 2u);
    for (const SaveFailure& f : failures) EXPECT_EQ(f.error, "Input/output error") << f.path;
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"b"});
    EXPECT_EQ(ReadFile(dir.path() / "b"), "earlier");
}

// Two replacements of one file under way at once (the run's thread and the save thread) each have a
// temporary name of their own.
TEST(PosixFileSystem, TwoReplacementsOfOneFileAtOnceDoNotShareATemporaryName) {
    TempDir dir;
    PosixFileSystem files;
    const std::string path = dir.folder() + "log";
    WriteFile(path, "earlier");
    std::string error;
    const auto first = files.create(path, error);
    const auto second = files.create(path, error);
    ASSERT_TRUE(first && second) << error;
    EXPECT_FALSE(first->write("first"));
    EXPECT_FALSE(second->write("second"));
    EXPECT_FALSE(files.flush({first.get()}));
    EXPECT_FALSE(files.flush({second.get()}));
    EXPECT_FALSE(files.place(*first));
    EXPECT_EQ(ReadFile(path), "first");
    EXPECT_FALSE(files.place(*second));
    EXPECT_EQ(ReadFile(path), "second");
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"log"});
}

// A process that has ended: its number names no process any more.
pid_t EndedProcess() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

// What an ended process left while it replaced one of the caller's files goes; a temporary name of this
// or of a living process, of a file that is not the caller's, or of another shape stays.
TEST(PosixFileSystem, RemovesOnlyLeftoversOfEndedProcessesOfTheCallersFiles) {
    TempDir dir;
    PosixFileSystem files;
    const std::string ended = std::to_string(EndedProcess());
    const std::string self = std::to_string(getpid());
    const std::set<std::string> gone{"DF261217.101.tmp-" + ended, "MA261217.101.tmp-" + ended + "-7"};
    const std::set<std::string> kept{
        "DF261217.101",           "DF261217.101.tmp-" + self + "-1",  "DF261217.101.tmp-1",
        "notes.txt.tmp-" + ended, "DF261217.101.tmp-" + ended + "-x", "DF261217.101.tmp-0" + ended};
    for (const auto& name : gone) WriteFile(dir.path() / name, "x");
    for (const auto& name : kept) WriteFile(dir.path() / name, "x");
    files.removeLeftovers(dir.folder(),
                          [](const std::string& name) { return name.rfind("DF", 0) == 0 || name.rfind("MA", 0) == 0; });
    EXPECT_EQ(Names(dir.path()), kept);
    files.removeLeftovers(dir.folder() + "missing", [](const std::string&) { return true; });
}

}  // namespace
}  // namespace tellaris::test
