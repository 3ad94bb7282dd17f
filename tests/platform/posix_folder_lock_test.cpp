#include <gtest/gtest.h>

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "fakes/fake_platform.h"
#include "platform/posix/posix_folder_lock.h"

namespace tellaris {
namespace {

using Kind = FolderLockResult::Kind;

// One run per folder: the second taker is told who holds it, and takes it once the first lets go.
TEST(PosixFolderLock, ASecondTakerIsToldTheHolderAndTakesItWhenTheFirstEnds) {
    test::TempDir home;
    auto first = std::make_unique<PosixFolderLock>();
    EXPECT_EQ(first->take(home.folder()).kind, Kind::Taken);
    EXPECT_EQ(home.read("Tellaris.lock"), std::to_string(::getpid()) + "\n");

    PosixFolderLock second;
    const FolderLockResult held = second.take(home.folder());
    EXPECT_EQ(held.kind, Kind::HeldByOther);
    EXPECT_EQ(held.holder, ::getpid());

    test::TempDir other;
    EXPECT_EQ(PosixFolderLock().take(other.folder()).kind, Kind::Taken) << "another folder is free";

    first.reset();
    EXPECT_EQ(second.take(home.folder()).kind, Kind::Taken);
}

// A window holds the folder only while it runs: it takes it again for each run and lets it go after.
TEST(PosixFolderLock, AReleasedLockIsFreeForAnotherAndCanBeTakenAgain) {
    test::TempDir home;
    PosixFolderLock window;
    ASSERT_EQ(window.take(home.folder()).kind, Kind::Taken);
    EXPECT_EQ(window.take(home.folder()).kind, Kind::Taken) << "taking it again keeps it";
    PosixFolderLock cli;
    EXPECT_EQ(cli.take(home.folder()).kind, Kind::HeldByOther);

    window.release();
    window.release();  // nothing when not held
    ASSERT_EQ(cli.take(home.folder()).kind, Kind::Taken);
    EXPECT_EQ(window.take(home.folder()).kind, Kind::HeldByOther);
    cli.release();
    EXPECT_EQ(window.take(home.folder()).kind, Kind::Taken);
    EXPECT_EQ(cli.take(home.folder()).kind, Kind::HeldByOther);
}

TEST(PosixFolderLock, AFolderThatCannotHoldTheLockFileSaysWhy) {
    test::TempDir home;
    const FolderLockResult result = PosixFolderLock().take(home.folder() + "missing/");
    EXPECT_EQ(result.kind, Kind::Failed);
    EXPECT_EQ(result.error, "No such file or directory");
}

// What a second process is told when it tries the folder: its exit status, 0 when it took the lock.
int SecondProcessTakes(const std::string& folder) {
    const pid_t child = ::fork();
    if (child == 0) {
        PosixFolderLock lock;
        const FolderLockResult result = lock.take(folder);
        ::_exit(result.kind == Kind::Taken ? 0 : result.kind == Kind::HeldByOther ? 1 : 2);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// An operator who deletes the lock file as stale, or a file renamed over it, while a run holds the folder
// lets no second run in: the lock is the folder's, not only its file's.
TEST(PosixFolderLock, ASecondProcessIsRefusedWhateverHappensToTheLockFile) {
    test::TempDir home;
    const std::string lockFile = home.folder() + "Tellaris.lock";
    PosixFolderLock run;
    ASSERT_EQ(run.take(home.folder()).kind, Kind::Taken);
    EXPECT_EQ(SecondProcessTakes(home.folder()), 1) << "held";

    std::filesystem::remove(lockFile);
    EXPECT_EQ(SecondProcessTakes(home.folder()), 1) << "the lock file deleted";

    home.write("other", "99999\n");
    std::filesystem::rename(home.path() / "other", lockFile);
    EXPECT_EQ(SecondProcessTakes(home.folder()), 1) << "a file renamed over the lock file";

    run.release();
    EXPECT_EQ(SecondProcessTakes(home.folder()), 0) << "free once the run lets it go";
}

// The lock truncates what it opens and writes its pid there: through a link that would be another file.
TEST(PosixFolderLock, ALockFileThatIsASymbolicLinkIsRefusedAndItsTargetKept) {
    test::TempDir home;
    home.write("precious", "kept\n");
    std::filesystem::create_symlink(home.path() / "precious", home.path() / "Tellaris.lock");
    const FolderLockResult result = PosixFolderLock().take(home.folder());
    EXPECT_EQ(result.kind, Kind::Failed);
    EXPECT_EQ(result.error, "a symbolic link, which the lock never follows; remove it");
    EXPECT_EQ(home.read("precious"), "kept\n");
}

}  // namespace
}  // namespace tellaris
