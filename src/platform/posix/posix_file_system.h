#pragma once

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "platform/file_system.h"

namespace tellaris {

// The calls that make bytes and names durable and put files under their names; a test puts in ones
// that fail or that note their order.
struct DurabilityCalls {
    int (*fdatasync)(int) = ::fdatasync;
    int (*fsync)(int) = ::fsync;
    int (*syncfs)(int) = ::syncfs;
    int (*linkat)(int, const char*, int, const char*, int) = ::linkat;
    int (*rename)(const char*, const char*) = ::rename;
};

// The file system on Linux. A new file is written unnamed (O_TMPFILE) in its folder and linked in under
// its name: half the folder work of a temporary name and a rename, which counts in a data folder of
// tens of thousands of files. A file that is there is replaced by a temporary name and a rename, as is
// every file where unnamed files cannot be made.
// One file is flushed alone (fdatasync, its folder fsync); several are flushed by one syncfs for each
// file system they lie on, so that a session's files share one flush. Flushing each file instead
// (its write-back started with the others', then fdatasync) took longer, alone and with ten program
// folders at once on one disk: a flush of the disk's cache for each file costs more than waiting for
// the others' writes (bench/README.md). A replacement's temporary name is unique for each call.
class PosixFileSystem : public FileSystem {
public:
    explicit PosixFileSystem(DurabilityCalls calls = {});

    std::optional<std::string> append(const std::string& path, const std::string& bytes) override;
    std::unique_ptr<PendingFile> create(const std::string& path, std::string& error) override;
    std::optional<std::string> flush(const std::vector<PendingFile*>& files) override;
    std::optional<std::string> place(PendingFile& file) override;
    std::optional<std::string> flushNames(const std::vector<std::string>& paths) override;
    void removeLeftovers(const std::string& folder, const std::function<bool(const std::string&)>& ownFile) override;
    bool canEnter(const std::string& folder) override;
    FileRead read(const std::string& path, std::size_t limit) override;
    FileEnds readEnds(const std::string& path, std::size_t headBytes, std::size_t tailBytes) override;
    FolderListing list(const std::string& folder) override;
    FileStatus status(const std::string& path) override;
    std::optional<std::string> remove(const std::string& path) override;
    std::optional<std::string> makeFolder(const std::string& path) override;
    std::optional<std::string> openToWrite(const std::string& path) override;
    std::string resolved(const std::string& path) override;

private:
    const DurabilityCalls calls_;
    // Linking an unnamed file needs /proc/self/fd.
    bool unnamedFiles_;
};

}  // namespace tellaris
