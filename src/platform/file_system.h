#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tellaris {

// A file being written that its name does not show yet. Dropped before it is placed, it leaves
// nothing behind.
class PendingFile {
public:
    virtual ~PendingFile() = default;
    // On failure returns the system's description of the error.
    virtual std::optional<std::string> write(const std::string& bytes) = 0;
};

// What the core needs of the file system beyond the standard library: writing a file so that its
// name shows the old bytes or the new ones, never part of them, and a folder's permission to enter.
// Every error is the system's description of it.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Appends bytes to a file, creating it when absent; the file is closed again before returning.
    virtual std::optional<std::string> append(const std::string& path, const std::string& bytes) = 0;
    // A new file in the folder of path, to be placed under path once written; nullptr and the error
    // when it cannot be made.
    virtual std::unique_ptr<PendingFile> create(const std::string& path, std::string& error) = 0;
    // Makes the bytes of these files durable; one call may serve them all.
    virtual std::optional<std::string> flush(const std::vector<PendingFile*>& files) = 0;
    // Puts the file under its path in one step, replacing a file that is there.
    virtual std::optional<std::string> place(PendingFile& file) = 0;
    // Makes the names of these placed files durable; one call may serve them all.
    virtual std::optional<std::string> flushNames(const std::vector<std::string>& paths) = 0;
    // Removes what a process that has ended left in folder while it replaced a file for which
    // ownFile(file name) holds: a temporary name it never renamed. Quietly; the folder may be missing.
    virtual void removeLeftovers(const std::string& folder, const std::function<bool(const std::string&)>& ownFile) = 0;
    // The folder is there and may be entered.
    virtual bool canEnter(const std::string& folder) = 0;
};

}  // namespace tellaris
