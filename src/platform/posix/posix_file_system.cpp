#include "platform/posix/posix_file_system.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/stat.h>

namespace tellaris {

namespace {

// strerror_r comes in two forms: the GNU one returns the text, the POSIX one fills the buffer.
[[maybe_unused]] const char* ErrorText(int result, const char* buffer) {
    return result == 0 ? buffer : "Unknown error";
}
[[maybe_unused]] const char* ErrorText(const char* result, const char*) { return result; }

// The description of errno, of this thread's own: the save thread and the run's thread both ask.
std::string SystemError() {
    char buffer[256] = {};
    return ErrorText(::strerror_r(errno, buffer, sizeof buffer), buffer);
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

constexpr const char* TemporaryMark = ".tmp-";

// Unique for each call, so that two saves of the same path at once (the run's thread and the save
// thread) never share one: path.tmp-<process>-<count>.
std::string TemporaryName(const std::string& path) {
    static std::atomic<unsigned long> made{0};
    return path + TemporaryMark + std::to_string(::getpid()) + "-" + std::to_string(++made);
}

// The process that made a temporary name "<file>.tmp-<process>" or "<file>.tmp-<process>-<count>",
// and the file it was for; 0 for a name of another kind.
pid_t MakerOfTemporary(const std::string& name, std::string& file) {
    const auto mark = name.rfind(TemporaryMark);
    if (mark == std::string::npos || mark == 0) return 0;
    const std::string rest = name.substr(mark + std::strlen(TemporaryMark));
    const auto dash = rest.find('-');
    const std::string process = rest.substr(0, dash);
    const std::string count = dash == std::string::npos ? "1" : rest.substr(dash + 1);
    auto digits = [](const std::string& text) {
        return !text.empty() && text.size() <= 18 && text.find_first_not_of("0123456789") == std::string::npos;
    };
    if (!digits(process) || !digits(count) || process.front() == '0') return 0;
    const long long pid = std::stoll(process);
    if (pid > 0x7fffffff) return 0;
    file = name.substr(0, mark);
    return static_cast<pid_t>(pid);
}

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

std::optional<std::string> Rename(PosixPendingFile& file, const DurabilityCalls& calls) {
    if (calls.rename(file.temp.c_str(), file.path.c_str()) != 0) return SystemError();
    file.temp.clear();
    return std::nullopt;
}

// The name was taken after the file was made: linked in under a temporary name, then renamed over it.
std::optional<std::string> ReplaceByName(PosixPendingFile& file, const std::string& self,
                                         const DurabilityCalls& calls) {
    const std::string temp = TemporaryName(file.path);
    if (calls.linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) != 0) return SystemError();
    file.temp = temp;
    return Rename(file, calls);
}

// Flushes one descriptor alone, or several by one syncfs for each file system they lie on.
std::optional<std::string> FlushDescriptors(const std::vector<int>& fds, int (*alone)(int), int (*syncfs)(int)) {
    if (fds.size() == 1) {
        if (alone(fds.front()) != 0) return SystemError();
        return std::nullopt;
    }
    std::set<dev_t> flushed;
    for (const int fd : fds) {
        struct stat st {};
        if (::fstat(fd, &st) != 0) return SystemError();
        if (!flushed.insert(st.st_dev).second) continue;
        if (syncfs(fd) != 0) return SystemError();
    }
    return std::nullopt;
}

}  // namespace

PosixFileSystem::PosixFileSystem(DurabilityCalls calls)
    : calls_(calls), unnamedFiles_(::access("/proc/self/fd", X_OK) == 0) {}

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
    return FlushDescriptors(fds, calls_.fdatasync, calls_.syncfs);
}

std::optional<std::string> PosixFileSystem::place(PendingFile& pending) {
    auto& file = static_cast<PosixPendingFile&>(pending);
    if (!file.temp.empty()) return Rename(file, calls_);
    const std::string self = "/proc/self/fd/" + std::to_string(file.fd);
    if (calls_.linkat(AT_FDCWD, self.c_str(), AT_FDCWD, file.path.c_str(), AT_SYMLINK_FOLLOW) == 0) return std::nullopt;
    if (errno != EEXIST) return SystemError();
    return ReplaceByName(file, self, calls_);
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
    if (!error) error = FlushDescriptors(fds, calls_.fsync, calls_.syncfs);
    for (const int fd : fds) ::close(fd);
    return error;
}

void PosixFileSystem::removeLeftovers(const std::string& folder,
                                      const std::function<bool(const std::string&)>& ownFile) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> left;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        std::string file;
        const pid_t maker = MakerOfTemporary(name, file);
        // A process that is still there may be saving under that name right now.
        if (maker == 0 || maker == ::getpid() || !ownFile(file)) continue;
        if (::kill(maker, 0) == 0 || errno != ESRCH) continue;
        left.push_back(name);
    }
    ::closedir(dir);
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (const std::string& name : left) ::unlink((prefix + name).c_str());
}

bool PosixFileSystem::canEnter(const std::string& folder) {
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(folder.c_str(), X_OK) == 0;
}

FileRead PosixFileSystem::read(const std::string& path, std::size_t limit) { return ReadFileWithin(path, limit); }

FileEnds PosixFileSystem::readEnds(const std::string& path, std::size_t headBytes, std::size_t tailBytes) {
    return ReadFileEnds(path, headBytes, tailBytes);
}

FolderListing PosixFileSystem::list(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        const bool missing = errno == ENOENT || errno == ENOTDIR;
        return {missing ? FolderListing::Kind::Missing : FolderListing::Kind::Failed, {}, SystemError()};
    }
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    FolderListing listing;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) break;
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        bool regular = entry->d_type == DT_REG;
        // Only a link, or a file system that does not say, costs a look at the entry itself.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat st {};
            regular = ::stat((prefix + name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
        }
        listing.entries.push_back({name, regular});
    }
    if (errno != 0) listing = {FolderListing::Kind::Failed, {}, SystemError()};
    ::closedir(dir);
    return listing;
}

FileStatus PosixFileSystem::status(const std::string& path) {
    FileStatus status;
    struct stat st {};
    // The name itself first; only a link costs a second look, at what it leads to.
    const bool looked = ::lstat(path.c_str(), &st) == 0;
    status.link = looked && S_ISLNK(st.st_mode);
    if (!looked || (status.link && ::stat(path.c_str(), &st) != 0)) {
        if (errno == ENOENT || errno == ENOTDIR) return status;
        return {FileStatus::Kind::Failed, status.link, 0, 0, SystemError()};
    }
    status.kind = S_ISREG(st.st_mode)   ? FileStatus::Kind::RegularFile
                  : S_ISDIR(st.st_mode) ? FileStatus::Kind::Folder
                                        : FileStatus::Kind::Other;
    status.size = static_cast<std::uint64_t>(st.st_size);
    status.writtenAt = st.st_mtim.tv_sec;
    return status;
}

std::optional<std::string> PosixFileSystem::remove(const std::string& path) {
    if (std::remove(path.c_str()) != 0 && errno != ENOENT) return SystemError();
    return std::nullopt;
}

std::optional<std::string> PosixFileSystem::openToWrite(const std::string& path) {
    // O_RDWR opens a FIFO at once, with or without a reader; O_NONBLOCK keeps a device from waiting.
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return SystemError();
    ::close(fd);
    return std::nullopt;
}

std::string PosixFileSystem::resolved(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::weakly_canonical(std::filesystem::absolute(path, ignored), ignored).string();
}

std::optional<std::string> PosixFileSystem::makeFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0777) == 0) return std::nullopt;
    const int code = errno;
    const std::string error = SystemError();
    struct stat st {};
    if (code == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return std::nullopt;
    return error;
}

}  // namespace tellaris
