#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/read_file.h"

namespace tellaris {

// A file being written that its name does not show yet. Dropped before it is placed, it leaves
// nothing behind.
class PendingFile {
public:
    virtual ~PendingFile() = default;
    // On failure returns the system's description of the error.
    virtual std::optional<std::string> write(const std::string& bytes) = 0;
};

// One name in a folder, and whether it is a regular file (a link followed).
struct FolderEntry {
    std::string name;
    bool regularFile = false;
};

// What a folder holds, or why that cannot be told: a folder that cannot be listed is never one that
// holds nothing.
struct FolderListing {
    enum class Kind { Listed, Missing, Failed };
    Kind kind = Kind::Listed;
    std::vector<FolderEntry> entries;  // Listed: every name but "." and "..", in no order
    std::string problem;               // otherwise: the system's error

    bool listed() const { return kind == Kind::Listed; }
};

// What a path names, a link followed; a regular file's size and the time it was last written.
struct FileStatus {
    enum class Kind { Missing, RegularFile, Folder, Other, Failed };
    Kind kind = Kind::Missing;
    bool link = false;  // the name itself is a symbolic link; kind tells what it leads to
    std::uint64_t size = 0;
    std::int64_t writtenAt = 0;  // seconds since 1970
    std::string problem;         // Failed: the system's error
};

// What the core does with files: reading files beside the data without blocking and within a bound,
// listing folders, looking a path up, removing files, making folders, and writing a file so that its
// name shows the old bytes or the new ones, never part of them. Every error is the system's
// description of it.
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

    // The file as ReadFileWithin reads it: a regular file only, opened without blocking, up to limit bytes.
    virtual FileRead read(const std::string& path, std::size_t limit) = 0;
    // The ends of a regular file as ReadFileEnds reads them.
    virtual FileEnds readEnds(const std::string& path, std::size_t headBytes, std::size_t tailBytes) = 0;
    virtual FolderListing list(const std::string& folder) = 0;
    virtual FileStatus status(const std::string& path) = 0;
    // Removes a file; one that is not there is no error.
    virtual std::optional<std::string> remove(const std::string& path) = 0;
    // Makes one folder whose parent is there; a folder that is there already is no error.
    virtual std::optional<std::string> makeFolder(const std::string& path) = 0;
    // Opens the file for writing and closes it again, without blocking and making or changing nothing:
    // whether a run could write it.
    virtual std::optional<std::string> openToWrite(const std::string& path) = 0;
    // The path made absolute, with every link, "." and ".." resolved as far as it exists.
    virtual std::string resolved(const std::string& path) = 0;
};

}  // namespace tellaris
