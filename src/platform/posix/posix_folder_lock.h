#pragma once

#include "platform/folder_lock.h"

namespace tellaris {

// An advisory lock (flock) on the folder and on the file Tellaris.lock in it, which holds the holder's
// process id. The system drops the lock when the process ends in any way, also by kill -9.
class PosixFolderLock : public FolderLock {
public:
    PosixFolderLock() = default;
    ~PosixFolderLock() override;
    PosixFolderLock(const PosixFolderLock&) = delete;
    PosixFolderLock& operator=(const PosixFolderLock&) = delete;

    FolderLockResult take(const std::string& folder) override;
    void release() override;

private:
    FolderLockResult take(int folderFd);

    int folderFd_ = -1;
    int fd_ = -1;
};

}  // namespace tellaris
