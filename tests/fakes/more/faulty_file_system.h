#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/posix/posix_file_system.h"

namespace tellaris::test {

// The real file system, where a test fails a look at the files by its name ("list FOLDER", "read PATH",
// "read ends PATH", "status PATH", "remove PATH", "make folder PATH") with the error given for it. Every
// such call is noted in order in looks, whichever thread makes it (the archive's reads its day files).
class FaultyFileSystem : public PosixFileSystem {
public:
    std::map<std::string, std::string> failing;
    std::vector<std::string> looks;

    FileRead read(const std::string& path, std::size_t limit) override {
        if (const auto e = look("read " + path)) return {FileRead::Kind::Failed, {}, *e};
        return PosixFileSystem::read(path, limit);
    }
    FileEnds readEnds(const std::string& path, std::size_t headBytes, std::size_t tailBytes) override {
        if (const auto e = look("read ends " + path)) return {{FileRead::Kind::Failed, {}, *e}, {}};
        return PosixFileSystem::readEnds(path, headBytes, tailBytes);
    }
    FolderListing list(const std::string& folder) override {
        if (const auto e = look("list " + folder)) return {FolderListing::Kind::Failed, {}, *e};
        return PosixFileSystem::list(folder);
    }
    FileStatus status(const std::string& path) override {
        if (const auto e = look("status " + path)) return {FileStatus::Kind::Failed, false, 0, 0, *e};
        return PosixFileSystem::status(path);
    }
    std::optional<std::string> remove(const std::string& path) override {
        if (const auto e = look("remove " + path)) return e;
        return PosixFileSystem::remove(path);
    }
    std::optional<std::string> makeFolder(const std::string& path) override {
        if (const auto e = look("make folder " + path)) return e;
        return PosixFileSystem::makeFolder(path);
    }

private:
    std::optional<std::string> look(const std::string& call) {
        const std::lock_guard<std::mutex> lock(mutex_);
        looks.push_back(call);
        const auto it = failing.find(call);
        if (it == failing.end()) return std::nullopt;
        return it->second;
    }
    std::mutex mutex_;
};

}  // namespace tellaris::test
