#include "platform/posix/posix_folder_lock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tellaris {

namespace {

constexpr const char* LockName = "Tellaris.lock";

FolderLockResult Failed(std::string error) { return {FolderLockResult::Kind::Failed, 0, std::move(error)}; }
FolderLockResult Failed() { return Failed(std::strerror(errno)); }

// 0 when taken, else the errno of the failure (EWOULDBLOCK: another holds it).
int LockExclusive(int fd) {
    int taken;
    do {
        taken = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (taken != 0 && errno == EINTR);
    return taken == 0 ? 0 : errno;
}

// The process id the holder wrote; 0 while it has not written it yet, or when its file is gone.
long HolderOf(int folderFd) {
    const int fd = ::openat(folderFd, LockName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return 0;
    char text[32] = {};
    struct stat st {};
    const ssize_t n = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? ::pread(fd, text, sizeof text - 1, 0) : 0;
    ::close(fd);
    return n <= 0 ? 0 : std::strtol(text, nullptr, 10);
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

PosixFolderLock::~PosixFolderLock() { release(); }

void PosixFolderLock::release() {
    // Closing the only descriptor of an open file drops its flock.
    if (fd_ >= 0) ::close(fd_);
    if (folderFd_ >= 0) ::close(folderFd_);
    fd_ = folderFd_ = -1;
}

FolderLockResult PosixFolderLock::take(const std::string& folder) {
    if (fd_ >= 0) return {};
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return Failed();
    const FolderLockResult result = take(folderFd);
    if (result.kind == FolderLockResult::Kind::Taken) {
        folderFd_ = folderFd;
    } else {
        ::close(folderFd);
    }
    return result;
}

FolderLockResult PosixFolderLock::take(int folderFd) {
    // The folder itself is locked first: a lock file deleted or renamed over mid-run takes the lock of
    // neither run with it. Where the file system locks no folder (NFS), the file's lock stands alone.
    const int folderLocked = LockExclusive(folderFd);
    if (folderLocked == EWOULDBLOCK) return {FolderLockResult::Kind::HeldByOther, HolderOf(folderFd), {}};

    // A name that another process replaces between the open and the lock is taken again, so that the
    // lock held is always that of the file the name shows.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Never through a link: the lock truncates what it opens.
        const int fd = ::openat(folderFd, LockName, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd < 0) {
            return errno == ELOOP ? Failed("a symbolic link, which the lock never follows; remove it") : Failed();
        }
        struct stat opened {};
        const bool statted = ::fstat(fd, &opened) == 0;
        if (!statted || !S_ISREG(opened.st_mode)) {
            const FolderLockResult result = statted ? Failed("not a regular file; remove it") : Failed();
            ::close(fd);
            return result;
        }
        if (const int error = LockExclusive(fd); error != 0) {
            const FolderLockResult result =
                error == EWOULDBLOCK ? FolderLockResult{FolderLockResult::Kind::HeldByOther, HolderOf(folderFd), {}}
                                     : Failed(std::strerror(error));
            ::close(fd);
            return result;
        }
        struct stat named {};
        if (::fstatat(folderFd, LockName, &named, AT_SYMLINK_NOFOLLOW) != 0 || !SameFile(opened, named)) {
            ::close(fd);
            continue;
        }
        const std::string pid = std::to_string(::getpid()) + "\n";
        if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
            const FolderLockResult result = Failed();
            ::close(fd);
            return result;
        }
        fd_ = fd;
        return {};
    }
    return Failed("its name keeps naming another file");
}

}  // namespace tellaris
