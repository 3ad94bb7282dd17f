/*
 * Reads a regular file whole up to a limit, or only its two ends, and tells a missing file,
 * something that is no file, one too large and a failed read apart. Both readers open without
 * blocking and check type and size on the open descriptor, so the checks and the bytes concern the
 * same file even if its name is replaced meanwhile. Failures come back as values.
 */
#include "platform/read_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tellaris {

namespace {

FileRead Refused(FileRead::Kind kind, std::string problem) { return {kind, {}, std::move(problem)}; }

FileRead SystemError() {
    // Must run right after the failed call, as errno is copied here before a later call can change
    // it.
    const int error = errno;
    return Refused(error == ENOENT || error == ENOTDIR ? FileRead::Kind::Missing : FileRead::Kind::Failed,
                   std::strerror(error));
}

std::string TooLarge(std::size_t limit) {
    return "larger than " + std::to_string(limit) + " bytes, more than such a file ever holds";
}

// Closes the descriptor however the read ends.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// O_NONBLOCK: opening a FIFO for reading waits for a writer otherwise.
int OpenWithoutBlocking(const std::string& path) {
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

// Up to count bytes from offset; fewer where the file ends first.
std::optional<std::string> ReadAt(int fd, std::size_t count, off_t offset) {
    std::string bytes(count, '\0');
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = ::pread(fd, bytes.data() + got, count - got, offset + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        // The file may have become shorter since its size was taken, so an early end is a result
        // and not an error.
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

}  // namespace

FileRead ReadFileWithin(const std::string& path, std::size_t limit) {
    const Descriptor file{OpenWithoutBlocking(path)};
    if (file.fd < 0) return SystemError();
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) return SystemError();
    if (!S_ISREG(st.st_mode)) return Refused(FileRead::Kind::NotAFile, "not a regular file");
    if (static_cast<unsigned long long>(st.st_size) > limit) return Refused(FileRead::Kind::TooLarge, TooLarge(limit));

    // One byte more than the limit tells a file that grew since fstat.
    FileRead result;
    // The spare byte lets an unchanged file end in a read of 0 without growing the buffer: 4 bytes
    // read into 5 leave room for that last call. If the file grew and fills all 5, the buffer
    // becomes 11 bytes, but never more than limit + 1.
    result.bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == result.bytes.size()) {
            if (got > limit) return Refused(FileRead::Kind::TooLarge, TooLarge(limit));
            result.bytes.resize(std::min(limit + 1, got * 2 + 1));
        }
        const ssize_t n = ::read(file.fd, result.bytes.data() + got, result.bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return SystemError();
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > limit) return Refused(FileRead::Kind::TooLarge, TooLarge(limit));
    result.bytes.resize(got);
    return result;
}

FileEnds ReadFileEnds(const std::string& path, std::size_t headBytes, std::size_t tailBytes) {
    const Descriptor file{OpenWithoutBlocking(path)};
    if (file.fd < 0) return {SystemError(), {}};
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) return {SystemError(), {}};
    if (!S_ISREG(st.st_mode)) return {Refused(FileRead::Kind::NotAFile, "not a regular file"), {}};
    const auto size = static_cast<std::size_t>(st.st_size);
    FileEnds ends;
    const std::optional<std::string> head = ReadAt(file.fd, headBytes, 0);
    if (!head) return {SystemError(), {}};
    ends.head.bytes = *head;
    if (size > headBytes) {
        // The tail starts at the earliest where the head ends, so no byte comes twice: of 100
        // bytes with a head of 30 and a tail of 80 wanted, the tail is the last 70. A file that
        // fits in the head has an empty tail.
        const std::size_t tail = std::min(tailBytes, size - headBytes);
        const std::optional<std::string> bytes = ReadAt(file.fd, tail, static_cast<off_t>(size - tail));
        if (!bytes) return {SystemError(), {}};
        ends.tail = *bytes;
    }
    return ends;
}

}  // namespace tellaris
