#include "platform/posix/posix_file_system.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace tellaris {

namespace {

// The saves call this on a thread of their own, and strerror's text may lie in a buffer every thread
// shares; GNU strerror_r gives the same text from a buffer of the caller's.
std::string SystemError() {
    char buffer[256];
    return ::strerror_r(errno, buffer, sizeof buffer);
}

bool WriteAll(int fd, const std::string& bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string TemporaryName(const std::string& path) { return path + ".tmp-" + std::to_string(::getpid()); }

class PosixPendingFile : public PendingFile {
public:
    // tempPath is empty for an unnamed file.
    PosixPendingFile(int openFd, std::string finalPath, std::string tempPath)
        : fd(openFd), path(std::move(finalPath)), temp(std::move(tempPath)) {}
    ~PosixPendingFile() override {
        ::close(fd);
        if (!temp.empty()) ::unlink(temp.c_str());
    }
    PosixPendingFile(const PosixPendingFile&) = delete;
    PosixPendingFile& operator=(const PosixPendingFile&) = delete;

    std::optional<std::string> write(const std::string& bytes) override {
        if (!WriteAll(fd, bytes)) return SystemError();
        return std::nullopt;
    }

    const int fd;
    const std::string path;
    std::string temp;  // the name the file has until it is placed, if any
};

std::optional<std::string> Rename(PosixPendingFile& file) {
    if (::rename(file.temp.c_str(), file.path.c_str()) != 0) return SystemError();
    file.temp.clear();
    return std::nullopt;
}

// The name was taken after the file was made: linked in under a temporary name, then renamed over it.
std::optional<std::string> ReplaceByName(PosixPendingFile& file, const std::string& self) {
    const std::string temp = TemporaryName(file.path);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) != 0) return SystemError();
    file.temp = temp;
    return Rename(file);
}

// Flushes one descriptor alone, or several by one syncfs for each file system they lie on.
std::optional<std::string> FlushDescriptors(const std::vector<int>& fds, int (*alone)(int)) {
    if (fds.size() == 1) {
        if (alone(fds.front()) != 0) return SystemError();
        return std::nullopt;
    }
    std::set<dev_t> flushed;
    for (const int fd : fds) {
        struct stat st {};
        if (::fstat(fd, &st) != 0) return SystemError();
        if (!flushed.insert(st.st_dev).second) continue;
        if (::syncfs(fd) != 0) return SystemError();
    }
    return std::nullopt;
}

}  // namespace

PosixFileSystem::PosixFileSystem() : unnamedFiles_(::access("/proc/self/fd", X_OK) == 0) {}

std::optional<std::string> PosixFileSystem::append(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return SystemError();
    const bool ok = WriteAll(fd, bytes);
    const std::string error = ok ? std::string() : SystemError();
    if (::close(fd) != 0 && ok) return SystemError();
    if (!ok) return error;
    return std::nullopt;
}

std::unique_ptr<PendingFile> PosixFileSystem::create(const std::string& path, std::string& error) {
    // Looked up first: a file that is there is replaced by a rename, and an unnamed file could not be
    // linked over it.
    struct stat there {};
    const bool absent = ::lstat(path.c_str(), &there) != 0 && errno == ENOENT;
    if (absent && unnamedFiles_) {
        const int fd = ::open(FolderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
        if (fd >= 0) return std::make_unique<PosixPendingFile>(fd, path, std::string());
        // Not here (a file system without unnamed files, a missing folder): the temporary name tells.
    }
    const std::string temp = TemporaryName(path);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = SystemError();
        return nullptr;
    }
    return std::make_unique<PosixPendingFile>(fd, path, temp);
}

std::optional<std::string> PosixFileSystem::flush(const std::vector<PendingFile*>& files) {
    std::vector<int> fds;
    fds.reserve(files.size());
    for (PendingFile* file : files) fds.push_back(static_cast<PosixPendingFile*>(file)->fd);
    return FlushDescriptors(fds, ::fdatasync);
}

std::optional<std::string> PosixFileSystem::place(PendingFile& pending) {
    auto& file = static_cast<PosixPendingFile&>(pending);
    if (!file.temp.empty()) return Rename(file);
    const std::string self = "/proc/self/fd/" + std::to_string(file.fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, file.path.c_str(), AT_SYMLINK_FOLLOW) == 0) return std::nullopt;
    if (errno != EEXIST) return SystemError();
    return ReplaceByName(file, self);
}

std::optional<std::string> PosixFileSystem::flushNames(const std::vector<std::string>& paths) {
    std::set<std::string> folders;
    for (const std::string& path : paths) folders.insert(FolderOf(path));
    std::vector<int> fds;
    std::optional<std::string> error;
    for (const std::string& folder : folders) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            error = SystemError();
            break;
        }
        fds.push_back(fd);
    }
    if (!error) error = FlushDescriptors(fds, ::fsync);
    for (const int fd : fds) ::close(fd);
    return error;
}

bool PosixFileSystem::canEnter(const std::string& folder) {
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(folder.c_str(), X_OK) == 0;
}

}  // namespace tellaris
