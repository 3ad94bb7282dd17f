#pragma once

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "platform/file_system.h"

namespace tellaris {

// The calls that make bytes and names durable and put files under their names; a test puts in ones
// that fail or that note their order.
struct DurabilityCalls {
    int (*syncFileRange)(int, off64_t, off64_t, unsigned int) = ::sync_file_range;
    int (*fdatasync)(int) = ::fdatasync;
    int (*linkat)(int, const char*, int, const char*, int) = ::linkat;
    int (*rename)(const char*, const char*) = ::rename;
    int (*fsync)(int) = ::fsync;
};

// The file system on Linux. A new file is written unnamed (O_TMPFILE) in its folder and linked in under
// its name: half the folder work of a temporary name and a rename, which counts in a data folder of
// tens of thousands of files. A file that is there is replaced by a temporary name and a rename, as is
// every file where unnamed files cannot be made.
// A batch flushes its own files, never the whole file system, which holds what every other program
// folder on the host has written too: the write-back of every file is started before any is waited
// for, so that the batch waits for the disk once, not once per file; then each of their folders is
// flushed once. A replacement's temporary name is unique for each call.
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

private:
    const DurabilityCalls calls_;
    // Linking an unnamed file needs /proc/self/fd.
    bool unnamedFiles_;
};

}  // namespace tellaris
