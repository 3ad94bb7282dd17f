#include "core/file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tellaris {

namespace {

std::string SystemError() { return std::strerror(errno); }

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

enum class NewFile { Written, Failed, NotThisWay };

// A new file is written unnamed in its folder and linked in under its name once complete: half the
// directory work of a temporary name and a rename, which counts in a data folder of tens of thousands
// of files. NotThisWay when the name is taken or the system cannot do it; the caller goes the other way.
NewFile WriteNewFile(const std::string& path, const std::string& bytes, std::string& error) {
    // Looked up first, so that the bytes for a file that is there are not written twice.
    struct stat there {};
    if (::lstat(path.c_str(), &there) == 0 || errno != ENOENT) return NewFile::NotThisWay;
    const int fd = ::open(FolderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) return NewFile::NotThisWay;
    if (!WriteAll(fd, bytes)) {
        error = SystemError();
        ::close(fd);
        return NewFile::Failed;
    }
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        ::close(fd);
        return NewFile::NotThisWay;
    }
    if (::close(fd) != 0) {
        error = SystemError();
        ::unlink(path.c_str());
        return NewFile::Failed;
    }
    return NewFile::Written;
}

}  // namespace

std::optional<std::string> AppendToFile(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return SystemError();
    const bool ok = WriteAll(fd, bytes);
    const std::string error = ok ? std::string() : SystemError();
    if (::close(fd) != 0 && ok) return SystemError();
    if (!ok) return error;
    return std::nullopt;
}

std::optional<std::string> ReplaceFile(const std::string& path, const std::string& bytes) {
    std::string error;
    switch (WriteNewFile(path, bytes, error)) {
        case NewFile::Written: return std::nullopt;
        case NewFile::Failed: return error;
        case NewFile::NotThisWay: break;
    }
    const std::string temp = path + ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return SystemError();
    if (!WriteAll(fd, bytes)) {
        error = SystemError();
        ::close(fd);
        ::unlink(temp.c_str());
        return error;
    }
    if (::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
        error = SystemError();
        ::unlink(temp.c_str());
        return error;
    }
    return std::nullopt;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string out;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return out;
}

}  // namespace tellaris
