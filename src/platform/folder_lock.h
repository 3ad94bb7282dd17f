#pragma once

#include <string>

namespace tellaris {

// What taking the lock of a program folder gave.
struct FolderLockResult {
    enum class Kind { Taken, HeldByOther, Failed };
    Kind kind = Kind::Taken;
    long holder = 0;    // HeldByOther: the holder's process id; 0 when it has not written it yet
    std::string error;  // Failed: the system's description
};

// Keeps a second run off a program folder: two runs on one folder would call every logger twice, rewrite
// the same files and lose each other's log lines. The lock lasts until it is released or the object or the
// process ends, whichever comes first, so a killed run leaves no stale lock.
class FolderLock {
public:
    virtual ~FolderLock() = default;
    // Takes the lock of folder (ending in '/'); while it is held, taking it again keeps it.
    virtual FolderLockResult take(const std::string& folder) = 0;
    // Lets the folder go, so that another run can take it; nothing when it is not held.
    virtual void release() = 0;
};

}  // namespace tellaris
