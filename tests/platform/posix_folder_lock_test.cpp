#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tellaris
