/*
 * Holds file saves in memory until commit writes them through SaveBatch and empties the store.
 * Adds without a guard go first; a guarded add is a fallback, written only when the path its guard
 * names was not saved. The errors list in commit runs parallel to adds_, so an add that a later
 * one replaced still gets an outcome.
 */
#include "platform/held_saves.h"

#include <algorithm>
#include <map>
#include <set>

namespace tellaris {

void HeldSaves::add(const std::string& path, std::shared_ptr<const std::string> bytes, const std::string& guard) {
    // Earlier bytes of the path are never written: they go now.
    if (guard.empty()) {
        for (Add& a : adds_) {
            // The entry stays without its bytes, so that commit can still report its path. Guarded
            // adds keep theirs, since only commit can tell whether they are needed.
            if (a.path == path && a.guard.empty()) a.bytes.reset();
        }
    }
    adds_.push_back({path, std::move(bytes), guard});
    paths_.push_back(path);
}

bool HeldSaves::holds(const std::string& path) const {
    return std::any_of(adds_.begin(), adds_.end(), [&](const Add& a) { return a.path == path; });
}

std::size_t HeldSaves::heldBytes() const {
    std::set<const std::string*> counted;
    std::size_t total = 0;
    for (const Add& a : adds_) {
        // Adds may share one string, which counts once by its address: two adds of the same
        // 1000-byte string give 1000, not 2000.
        if (a.bytes && counted.insert(a.bytes.get()).second) total += a.bytes->size();
    }
    return total;
}

void HeldSaves::saveTogether(FileSystem& files, std::size_t most, const std::vector<std::size_t>& indexes,
                             std::vector<std::optional<std::string>>& errors) {
    // The latest add of each path, in the order of those adds: earlier bytes of a path are not written.
    std::map<std::string, std::size_t> latest;
    // indexes must ascend for the latest add to win: paths a, b, a at 0, 1, 2 leave b at 1 and a
    // at 2. This also passes over the entries whose bytes add has dropped.
    for (const std::size_t i : indexes) latest[adds_[i].path] = i;
    std::vector<std::size_t> order;
    for (const auto& [path, i] : latest) order.push_back(i);
    std::sort(order.begin(), order.end());

    std::map<std::string, std::string> failed;
    for (std::size_t from = 0; from < order.size();) {
        // Five files with most at 2 go in batches of 2, 2 and 1. With most at 0 the loop would
        // never end, so commit raises it to at least 1.
        const std::size_t to = from + std::min(order.size() - from, most);
        SaveBatch batch(files);
        for (; from < to; ++from) {
            const Add& a = adds_[order[from]];
            // emplace keeps the first error of a path, so one found here is not replaced by a
            // later one from the batch's commit.
            if (auto error = batch.add(a.path, *a.bytes)) failed.emplace(a.path, std::move(*error));
        }
        for (SaveFailure& f : batch.commit()) failed.emplace(f.path, std::move(f.error));
    }
    for (const std::size_t i : indexes) {
        // A replaced add takes the outcome of the add written in its place.
        const auto f = failed.find(adds_[i].path);
        errors[i] = f == failed.end() ? std::nullopt : std::optional<std::string>(f->second);
    }
}

std::vector<SaveFailure> HeldSaves::commit(FileSystem& files, std::size_t mostOpenAtOnce) {
    const std::size_t most = std::max<std::size_t>(mostOpenAtOnce, 1);
    std::vector<std::optional<std::string>> errors(adds_.size());
    std::vector<std::size_t> unguarded;
    for (std::size_t i = 0; i < adds_.size(); ++i) {
        if (adds_[i].guard.empty()) unguarded.push_back(i);
    }
    if (!unguarded.empty()) saveTogether(files, most, unguarded, errors);
    // Each guarded add (with the other copies of the same file next to it) in turn, as its guard now stands.
    std::map<std::string, bool> saved;  // the outcome of each path's latest try
    auto note = [&](std::size_t i) { saved[adds_[i].path] = !errors[i]; };
    for (const std::size_t i : unguarded) note(i);
    for (std::size_t i = 0; i < adds_.size();) {
        if (adds_[i].guard.empty()) {
            ++i;
            continue;
        }
        std::vector<std::size_t> group;
        // Only neighbours form a group; the same guard further on is looked up afresh, as its
        // outcome may have changed by then.
        for (std::size_t k = i; k < adds_.size() && adds_[k].guard == adds_[i].guard; ++k) group.push_back(k);
        const auto guard = saved.find(adds_[i].guard);
        // A guard path that was never tried counts as not saved. A group that is skipped leaves no
        // error and no note in saved.
        if (guard == saved.end() || !guard->second) {
            saveTogether(files, most, group, errors);
            for (const std::size_t k : group) note(k);
        }
        i += group.size();
    }
    std::vector<SaveFailure> failures;
    for (std::size_t i = 0; i < adds_.size(); ++i) {
        if (errors[i]) failures.push_back({adds_[i].path, *errors[i]});
    }
    // Failed saves are dropped as well, so another try needs a new add.
    adds_.clear();
    paths_.clear();
    return failures;
}

}  // namespace tellaris
