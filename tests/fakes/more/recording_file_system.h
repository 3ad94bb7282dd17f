#pragma once

#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "fakes/more/faulty_file_system.h"

namespace tellaris::test {

// Records every call in order ("create a", "write a", "flush a b", "place a", "flush names a", "drop a",
// "append log"), and fails the one call named in failAt ("write a", "flush", "place b", "flush names").
// What is appended is kept, so a test can read the session log. Reads, listings and the like reach the
// real files, and fail where the test says.
class RecordingFileSystem : public FaultyFileSystem {
public:
    std::vector<std::string> calls;
    std::string failAt;
    std::string throwAt;  // the call that runs out of memory
    std::string error = "Input/output error";
    std::map<std::string, std::string> appended;

    std::optional<std::string> append(const std::string& path, const std::string& bytes) override {
        if (const auto e = record("append " + path)) return e;
        appended[path] += bytes;
        return std::nullopt;
    }
    std::unique_ptr<PendingFile> create(const std::string& path, std::string& failure) override {
        if (const auto e = record("create " + path)) {
            failure = *e;
            return nullptr;
        }
        return std::make_unique<File>(*this, path);
    }
    std::optional<std::string> flush(const std::vector<PendingFile*>& files) override {
        std::string call = "flush";
        for (PendingFile* f : files) call += " " + static_cast<File*>(f)->path;
        return record(call, "flush");
    }
    std::optional<std::string> place(PendingFile& pending) override {
        auto& file = static_cast<File&>(pending);
        if (const auto e = record("place " + file.path)) return e;
        file.placed = true;
        return std::nullopt;
    }
    std::optional<std::string> flushNames(const std::vector<std::string>& paths) override {
        std::string call = "flush names";
        for (const std::string& p : paths) call += " " + p;
        return record(call, "flush names");
    }
    void removeLeftovers(const std::string& folder, const std::function<bool(const std::string&)>&) override {
        record("remove leftovers " + folder);
    }
    bool canEnter(const std::string&) override { return true; }

private:
    struct File : PendingFile {
        File(RecordingFileSystem& owner, std::string name) : fs(owner), path(std::move(name)) {}
        ~File() override {
            if (!placed) fs.calls.push_back("drop " + path);
        }
        std::optional<std::string> write(const std::string&) override { return fs.record("write " + path); }
        RecordingFileSystem& fs;
        std::string path;
        bool placed = false;
    };

    // Fails when failAt names the call, or the kind of call (flushes list their files after it).
    std::optional<std::string> record(const std::string& call, const std::string& kind = {}) {
        calls.push_back(call);
        if (throwAt == call) throw std::bad_alloc();
        if (failAt == call || (!kind.empty() && failAt == kind)) return error;
        return std::nullopt;
    }
};

}  // namespace tellaris::test
