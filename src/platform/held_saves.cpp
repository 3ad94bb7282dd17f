#include "platform/held_saves.h"

#include <algorithm>
#include <map>
#include <set>

namespace tellaris {

void HeldSaves::add(const std::string& path, std::shared_ptr<const std::string> bytes) {
    // The earlier bytes go, as SaveBatch drops them, so the newer ones are placed last.
    std::erase_if(files_, [&](const Held& h) { return h.path == path; });
    files_.push_back({path, std::move(bytes)});
    adds_.push_back(path);
}

bool HeldSaves::holds(const std::string& path) const {
    return std::any_of(files_.begin(), files_.end(), [&](const Held& h) { return h.path == path; });
}

std::size_t HeldSaves::heldBytes() const {
    std::set<const std::string*> counted;
    std::size_t total = 0;
    for (const Held& h : files_) {
        if (counted.insert(h.bytes.get()).second) total += h.bytes->size();
    }
    return total;
}

std::vector<SaveFailure> HeldSaves::commit(FileSystem& files) {
    const std::vector<Held> held = std::move(files_);
    const std::vector<std::string> adds = std::move(adds_);
    files_.clear();
    adds_.clear();
    std::map<std::string, std::string> errors;
    {
        SaveBatch batch(files);
        for (const Held& h : held) {
            if (auto error = batch.add(h.path, *h.bytes)) errors.emplace(h.path, std::move(*error));
        }
        for (SaveFailure& f : batch.commit()) errors.emplace(f.path, std::move(f.error));
    }
    std::vector<SaveFailure> failures;
    for (const std::string& path : adds) {
        if (const auto e = errors.find(path); e != errors.end()) failures.push_back({path, e->second});
    }
    return failures;
}

}  // namespace tellaris
