#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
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

// The durability calls of a batch as they were made, in order: "start" and "wait" for a file's bytes
// (their descriptors apart), "place NAME" for a link or rename onto a name, "folder NAME" for a
// folder's flush. The n-th call of one kind can be made to fail with an error number. The waits may
// come from several threads.
struct CallLog {
    std::mutex lock;
    std::vector<std::string> calls;
    std::multiset<int> started, waited;
    std::string failing;
    int failAt = 0;
    int error = 0;
    std::map<std::string, int> made;
    std::condition_variable gathered;
    int waiting = 0;
    int mostWaiting = 0;
};
CallLog calls;

std::string NameOf(const std::string& path) { return fs::path(path).filename().string(); }

// Notes the call; true when it is to fail, with errno set.
bool Noted(const std::string& kind, const std::string& entry, std::multiset<int>* fds = nullptr, int fd = -1) {
    const std::scoped_lock hold(calls.lock);
    calls.calls.push_back(entry);
    if (fds) fds->insert(fd);
    if (kind != calls.failing || ++calls.made[kind] != calls.failAt) return false;
    errno = calls.error;
    return true;
}

int NotedSyncFileRange(int fd, off64_t from, off64_t count, unsigned int flags) {
    // The whole file, started and not waited for.
    const bool whole = from == 0 && count == 0 && flags == SYNC_FILE_RANGE_WRITE;
    if (Noted("start", whole ? "start" : "start of a part", &calls.started, fd)) return -1;
    return ::sync_file_range(fd, from, count, flags);
}

int NotedFdatasync(int fd) { return Noted("wait", "wait", &calls.waited, fd) ? -1 : ::fdatasync(fd); }

// A wait that holds until three are under way at once: sooner when the waits come one after another,
// but only after a long while, so that it tells and does not hang.
int GatheringFdatasync(int fd) {
    {
        std::unique_lock hold(calls.lock);
        calls.mostWaiting = std::max(calls.mostWaiting, ++calls.waiting);
        calls.gathered.notify_all();
        calls.gathered.wait_for(hold, std::chrono::seconds(10), [] { return calls.mostWaiting >= 3; });
        --calls.waiting;
    }
    return NotedFdatasync(fd);
}

int NotedLinkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    return Noted("place", "place " + NameOf(to)) ? -1 : ::linkat(fromFolder, from, toFolder, to, flags);
}

int NotedRename(const char* from, const char* to) {
    return Noted("place", "place " + NameOf(to)) ? -1 : ::rename(from, to);
}

int NotedFsync(int fd) {
    const std::string folder = fs::read_symlink("/proc/self/fd/" + std::to_string(fd)).string();
    return Noted("folder", "folder " + NameOf(folder)) ? -1 : ::fsync(fd);
}

DurabilityCalls NotingCalls(const std::string& failing = "", int failAt = 0, int error = 0) {
    calls.calls.clear();
    calls.started.clear();
    calls.waited.clear();
    calls.made.clear();
    calls.waiting = calls.mostWaiting = 0;
    calls.failing = failing;
    calls.failAt = failAt;
    calls.error = error;
    return {NotedSyncFileRange, NotedFdatasync, NotedLinkat, NotedRename, NotedFsync};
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

// Only the batch's own files are flushed, not the file system: every file's write-back is started before
// the first wait, the waits are under way at once, every byte is on disk before any name shows it, and
// the folders follow the names.
TEST(PosixFileSystem, ABatchFlushesItsFilesBeforeTheirNamesAndTheirFoldersAfter) {
    ThreeFiles batch;
    DurabilityCalls noting = NotingCalls();
    noting.fdatasync = GatheringFdatasync;
    PosixFileSystem files(noting);
    EXPECT_TRUE(batch.save(files).empty());
    EXPECT_EQ(calls.mostWaiting, 3);
    EXPECT_EQ(calls.calls, (std::vector<std::string>{"start", "start", "start", "wait", "wait", "wait", "place a",
                                                     "place b", "place c", "folder one", "folder two"}));
    EXPECT_EQ(calls.started.size(), 3u);
    EXPECT_EQ(std::set<int>(calls.started.begin(), calls.started.end()).size(), 3u);
    EXPECT_EQ(calls.waited, calls.started);
    EXPECT_EQ(ReadFile(batch.dir.path() / "one/a"), "one/a");
    EXPECT_EQ(ReadFile(batch.dir.path() / "one/b"), "one/b");
    EXPECT_EQ(ReadFile(batch.dir.path() / "two/c"), "two/c");
}

// A failing call fails the batch with its own text. Bytes that are not all on disk replace nothing;
// a name that could not be flushed is not saved, though it shows the new bytes.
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
        {.call = "start", .nth = 2, .error = ENOSPC, .failed = all, .one = {"b"}, .two = {}, .b = "earlier"},
        {.call = "wait", .nth = 2, .error = EIO, .failed = all, .one = {"b"}, .two = {}, .b = "earlier"},
        {.call = "place", .nth = 1, .error = EACCES, .failed = {"one/a"}, .one = {"b"}, .two = {"c"}, .b = "one/b"},
        {.call = "folder", .nth = 2, .error = EROFS, .failed = all, .one = {"a", "b"}, .two = {"c"}, .b = "one/b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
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
