#include "platform/save_batch.h"

#include <cstdio>

namespace tellaris {

std::optional<std::string> SaveBatch::add(const std::string& path, const std::string& bytes) {
    // Dropped first, so that a temporary name of the earlier bytes is gone before the new one is made.
    std::erase_if(entries_, [&](const Entry& e) { return e.path == path; });
    std::string error;
    auto file = files_.create(path, error);
    if (!file) return error;
    if (auto failed = file->write(bytes)) return failed;
    entries_.push_back({path, std::move(file)});
    return std::nullopt;
}

std::vector<SaveFailure> SaveBatch::commit() {
    std::vector<Entry> entries = std::move(entries_);
    entries_.clear();
    std::vector<SaveFailure> failures;
    if (entries.empty()) return failures;
    std::vector<PendingFile*> pending;
    pending.reserve(entries.size());
    for (const Entry& e : entries) pending.push_back(e.file.get());
    if (const auto error = files_.flush(pending)) {
        for (const Entry& e : entries) failures.push_back({e.path, *error});
        return failures;
    }
    std::vector<std::string> placed;
    for (Entry& e : entries) {
        if (const auto error = files_.place(*e.file)) {
            failures.push_back({e.path, *error});
        } else {
            placed.push_back(e.path);
        }
    }
    entries.clear();
    if (placed.empty()) return failures;
    // The new bytes are in place, but a power cut could still take the names back: not saved.
    if (const auto error = files_.flushNames(placed)) {
        for (const std::string& path : placed) failures.push_back({path, *error});
    }
    return failures;
}

std::optional<std::string> ReplaceFile(FileSystem& files, const std::string& path, const std::string& bytes) {
    SaveBatch batch(files);
    if (auto error = batch.add(path, bytes)) return error;
    const auto failures = batch.commit();
    if (failures.empty()) return std::nullopt;
    return failures.front().error;
}

}  // namespace tellaris
