#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>
#include <sys/stat.h>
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

// The durability calls of a batch as they were made, in order: "file system" for a syncfs, "wait" for
// one file's bytes, "place NAME" for a link or rename onto a name, "folder NAME" for a folder's flush.
// The n-th call of one kind can be made to fail with an error number.
struct CallLog {
    std::vector<std::string> calls;
    std::string failing;
    int failAt = 0;
    int error = 0;
    std::map<std::string, int> made;
};
CallLog calls;

std::string NameOf(const std::string& path) { return fs::path(path).filename().string(); }

// Notes the call; true when it is to fail, with errno set.
bool Noted(const std::string& kind, const std::string& entry) {
    calls.calls.push_back(entry);
    if (kind != calls.failing || ++calls.made[kind] != calls.failAt) return false;
    errno = calls.error;
    return true;
}

std::string FolderOf(int fd) { return NameOf(fs::read_symlink("/proc/self/fd/" + std::to_string(fd)).string()); }

int NotedFdatasync(int fd) { return Noted("wait", "wait") ? -1 : ::fdatasync(fd); }
int NotedFsync(int fd) { return Noted("folder", "folder " + FolderOf(fd)) ? -1 : ::fsync(fd); }
int NotedSyncfs(int fd) { return Noted("file system", "file system") ? -1 : ::syncfs(fd); }

int NotedLinkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    return Noted("place", "place " + NameOf(to)) ? -1 : ::linkat(fromFolder, from, toFolder, to, flags);
}

int NotedRename(const char* from, const char* to) {
    return Noted("place", "place " + NameOf(to)) ? -1 : ::rename(from, to);
}

DurabilityCalls NotingCalls(const std::string& failing = "", int failAt = 0, int error = 0) {
    calls = CallLog{};
    calls.failing = failing;
    calls.failAt = failAt;
    calls.error = error;
    return {NotedFdatasync, NotedFsync, NotedSyncfs, NotedLinkat, NotedRename};
}

// A batch of a new file and a replaced one in folder "one" and a new file in folder "two".
struct ThreeFiles {
    ThreeFiles() {
        fs::create_directory(dir.path() / "one");
        fs::create_directory(dir.path() / "two");
        WriteFile(dir.path() / "one/b", "earlier");
    }
    std::vector<SaveFailure> save(PosixFileSystem& files) {
        SaveBatch batch(files);
        for (const char* name : {"one/a", "one/b", "two/c"}) EXPECT_FALSE(batch.add(dir.folder() + name, name));
        return batch.commit();
    }
    TempDir dir;
};

// Every byte is on disk before any name shows it, and the names are flushed after the last is placed:
// a batch's files share one flush for their bytes and one for their names, a file alone is flushed alone.
TEST(PosixFileSystem, BytesAreFlushedBeforeAnyNameShowsThemAndTheNamesAfter) {
    ThreeFiles batch;
    PosixFileSystem files(NotingCalls());
    EXPECT_TRUE(batch.save(files).empty());
    EXPECT_EQ(calls.calls, (std::vector<std::string>{"file system", "place a", "place b", "place c", "file system"}));
    EXPECT_EQ(ReadFile(batch.dir.path() / "one/a"), "one/a");
    EXPECT_EQ(ReadFile(batch.dir.path() / "one/b"), "one/b");
    EXPECT_EQ(ReadFile(batch.dir.path() / "two/c"), "two/c");

    PosixFileSystem alone(NotingCalls());
    EXPECT_FALSE(ReplaceFile(alone, batch.dir.folder() + "one/b", "again"));
    EXPECT_EQ(calls.calls, (std::vector<std::string>{"wait", "place b", "folder one"}));
    EXPECT_EQ(ReadFile(batch.dir.path() / "one/b"), "again");
}

// A failing call fails the batch with its own text. Bytes that are not on disk replace nothing; a name
// that could not be flushed is not saved, though it shows the new bytes.
TEST(PosixFileSystem, AFailingCallFailsTheBatchWithItsText) {
    struct Case {
        std::string call;
        int nth;
        int error;
        std::vector<std::string> failed;
        std::set<std::string> one, two;
        std::string b;
    };
    const std::vector<std::string> all{"one/a", "one/b", "two/c"};
    const std::vector<Case> cases{
        {.call = "file system", .nth = 1, .error = EIO, .failed = all, .one = {"b"}, .two = {}, .b = "earlier"},
        {.call = "place", .nth = 1, .error = EACCES, .failed = {"one/a"}, .one = {"b"}, .two = {"c"}, .b = "one/b"},
        {.call = "file system", .nth = 2, .error = EROFS, .failed = all, .one = {"a", "b"}, .two = {"c"}, .b = "one/b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call + " " + std::to_string(c.nth));
        ThreeFiles batch;
        PosixFileSystem files(NotingCalls(c.call, c.nth, c.error));
        const std::vector<SaveFailure> failures = batch.save(files);
        std::vector<std::string> failed;
        for (const SaveFailure& f : failures) {
            failed.push_back(f.path.substr(batch.dir.folder().size()));
            EXPECT_EQ(f.error, std::strerror(c.error)) << f.path;
        }
        std::sort(failed.begin(), failed.end());
        EXPECT_EQ(failed, c.failed);
        EXPECT_EQ(Names(batch.dir.path() / "one"), c.one);
        EXPECT_EQ(Names(batch.dir.path() / "two"), c.two);
        EXPECT_EQ(ReadFile(batch.dir.path() / "one/b"), c.b);
    }
    // A file alone: its bytes' flush and its folder's.
    for (const auto& [call, error, b] : {std::tuple{"wait", ENOSPC, "earlier"}, std::tuple{"folder", EIO, "new"}}) {
        SCOPED_TRACE(call);
        ThreeFiles batch;
        PosixFileSystem files(NotingCalls(call, 1, error));
        EXPECT_EQ(ReplaceFile(files, batch.dir.folder() + "one/b", "new"), std::strerror(error));
        EXPECT_EQ(ReadFile(batch.dir.path() / "one/b"), b);
        EXPECT_EQ(Names(batch.dir.path() / "one"), std::set<std::string>{"b"});
    }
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

// A listing tells regular files (a link to one too) from everything else, and a folder that is not there
// from one that cannot be listed.
TEST(PosixFileSystem, ListsAFoldersNamesAndWhichAreRegularFiles) {
    TempDir dir;
    dir.write("file", "x");
    fs::create_directory(dir.path() / "folder");
    fs::create_symlink(dir.path() / "file", dir.path() / "to file");
    fs::create_symlink(dir.path() / "folder", dir.path() / "to folder");
    fs::create_symlink(dir.path() / "nowhere", dir.path() / "dangling");
    ASSERT_EQ(::mkfifo((dir.folder() + "fifo").c_str(), 0600), 0);
    PosixFileSystem files;
    for (const std::string& folder : {dir.folder(), dir.path().string()}) {
        const FolderListing listing = files.list(folder);
        ASSERT_TRUE(listing.listed()) << listing.problem;
        std::map<std::string, bool> regular;
        for (const FolderEntry& e : listing.entries) regular[e.name] = e.regularFile;
        EXPECT_EQ(regular, (std::map<std::string, bool>{{"file", true},
                                                        {"folder", false},
                                                        {"to file", true},
                                                        {"to folder", false},
                                                        {"dangling", false},
                                                        {"fifo", false}}));
    }
    for (const std::string& missing : {dir.folder() + "missing/", dir.folder() + "file/"}) {
        const FolderListing listing = files.list(missing);
        EXPECT_EQ(listing.kind, FolderListing::Kind::Missing) << missing;
        EXPECT_TRUE(listing.entries.empty());
        EXPECT_FALSE(listing.problem.empty());
    }
}

TEST(PosixFileSystem, TellsWhatAPathNamesRemovesFilesAndMakesFolders) {
    TempDir dir;
    dir.write("file", "12345");
    const auto written =
        fs::file_time_type::clock::from_sys(std::chrono::sys_seconds{std::chrono::seconds{1800000000}});
    fs::last_write_time(dir.path() / "file", written);
    ASSERT_EQ(::mkfifo((dir.folder() + "fifo").c_str(), 0600), 0);
    PosixFileSystem files;
    const FileStatus file = files.status(dir.folder() + "file");
    EXPECT_EQ(file.kind, FileStatus::Kind::RegularFile);
    EXPECT_EQ(file.size, 5u);
    EXPECT_EQ(file.writtenAt, 1800000000);
    EXPECT_EQ(files.status(dir.path().string()).kind, FileStatus::Kind::Folder);
    EXPECT_EQ(files.status(dir.folder() + "fifo").kind, FileStatus::Kind::Other);
    EXPECT_EQ(files.status(dir.folder() + "missing").kind, FileStatus::Kind::Missing);
    EXPECT_EQ(files.status(dir.folder() + "file/below").kind, FileStatus::Kind::Missing);
    fs::create_symlink(dir.path() / "file", dir.path() / "to file");
    fs::create_symlink(dir.path() / "nowhere", dir.path() / "dangling");
    const FileStatus linked = files.status(dir.folder() + "to file");
    EXPECT_TRUE(linked.link);
    EXPECT_EQ(linked.kind, FileStatus::Kind::RegularFile);
    EXPECT_EQ(linked.size, 5u);
    EXPECT_TRUE(files.status(dir.folder() + "dangling").link);
    EXPECT_EQ(files.status(dir.folder() + "dangling").kind, FileStatus::Kind::Missing);
    EXPECT_FALSE(file.link);

    // Opened for writing at once, a FIFO without a reader too; nothing is made or changed.
    EXPECT_EQ(files.openToWrite(dir.folder() + "file"), std::nullopt);
    EXPECT_EQ(files.openToWrite(dir.folder() + "fifo"), std::nullopt);
    EXPECT_EQ(files.openToWrite(dir.path().string()), "Is a directory");
    EXPECT_EQ(files.openToWrite(dir.folder() + "missing"), "No such file or directory");
    EXPECT_FALSE(fs::exists(dir.path() / "missing"));
    EXPECT_EQ(dir.read("file"), "12345");
    EXPECT_EQ(files.status(dir.folder() + "file").writtenAt, 1800000000);

    fs::create_symlink(dir.path(), dir.path() / "here");
    EXPECT_EQ(files.resolved(dir.folder() + "here/./missing/../file"), fs::canonical(dir.path() / "file").string());

    EXPECT_EQ(files.makeFolder(dir.folder() + "made"), std::nullopt);
    EXPECT_EQ(files.makeFolder(dir.folder() + "made/"), std::nullopt) << "one that is there already";
    EXPECT_EQ(files.makeFolder(dir.folder() + "file"), "File exists");
    EXPECT_EQ(files.makeFolder(dir.folder() + "missing/below"), "No such file or directory");
    EXPECT_TRUE(fs::is_directory(dir.path() / "made"));

    EXPECT_EQ(files.remove(dir.folder() + "file"), std::nullopt);
    EXPECT_FALSE(fs::exists(dir.path() / "file"));
    EXPECT_EQ(files.remove(dir.folder() + "file"), std::nullopt) << "one that is not there";
    dir.write("made/inside", "x");
    EXPECT_EQ(files.remove(dir.folder() + "made"), "Directory not empty");
}

}  // namespace
}  // namespace tellaris::test
