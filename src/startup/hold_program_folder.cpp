/*
 * Takes and releases the lock on the program folder through the platform's folderLock.
 * HoldProgramFolder returns nothing when the lock was taken, otherwise the text explaining why the
 * run ends.
 */
#include "startup/startup.h"

namespace tellaris {

std::optional<std::string> HoldProgramFolder(const Platform& platform) {
    const std::string& folder = platform.program.programFolder;
    const FolderLockResult result = platform.folderLock->take(folder);
    switch (result.kind) {
        case FolderLockResult::Kind::Taken: return std::nullopt;
        case FolderLockResult::Kind::HeldByOther:
            // A holder of 0 or less names no process. The folder must end in its separator for the
            // lock file's path to read correctly.
            return "The program folder " + folder + " is in use by " +
                   (result.holder > 0 ? "process " + std::to_string(result.holder) : std::string("another process")) +
                   " (" + folder + "Tellaris.lock); this run ends without calling any logger";
        case FolderLockResult::Kind::Failed: break;
    }
    return "The program folder " + folder + " cannot be locked (" + folder + "Tellaris.lock: " + result.error +
           "); this run ends without calling any logger";
}

void ReleaseProgramFolder(const Platform& platform) { platform.folderLock->release(); }

}  // namespace tellaris
