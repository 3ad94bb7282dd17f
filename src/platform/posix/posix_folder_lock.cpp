/*
 * Keeps a second run out of a program folder by holding an flock on a file there for as long as
 * its descriptor stays open. Taking the lock opens the file, tries the lock without waiting, and
 * then writes the process id for others to read. Release closes the descriptor and leaves the file
 * in place, so the file's presence alone does not mean the folder is taken.
 */
#include "platform/posix/posix_folder_lock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace tellaris {

namespace {

FolderLockResult Failed() { return {FolderLockResult::Kind::Failed, 0, std::strerror(errno)}; }

// The process id the holder wrote; 0 while it has not written it yet.
long HolderOf(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return 0;
    return std::strtol(text, nullptr, 10);
}

}  // namespace

PosixFolderLock::~PosixFolderLock() { release(); }

void PosixFolderLock::release() {
    // Closing the only descriptor of the open file drops the flock.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

FolderLockResult PosixFolderLock::take(const std::string& folder) {
    if (fd_ >= 0) return {};
    // Plain joining: the folder must end with '/'.
    const std::string path = folder + "Tellaris.lock";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return Failed();
    int taken;
    do {
        taken = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (taken != 0 && errno == EINTR);
    if (taken != 0) {
        // The result is built before the close, which could change errno and would end the
        // descriptor that HolderOf reads.
        const FolderLockResult result =
            errno == EWOULDBLOCK ? FolderLockResult{FolderLockResult::Kind::HeldByOther, HolderOf(fd), {}} : Failed();
        ::close(fd);
        return result;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied first, so that no digits of a longer, earlier id stay behind the new one.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        const FolderLockResult result = Failed();
        ::close(fd);
        return result;
    }
    fd_ = fd;
    return {};
}

}  // namespace tellaris
