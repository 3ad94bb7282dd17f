#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/save_batch.h"

namespace tellaris {

// No bound on the files a commit opens at once.
inline constexpr std::size_t UnlimitedOpenAtOnce = std::numeric_limits<std::size_t>::max();

// Files to be saved together later, held as bytes: nothing is opened until commit, so code that lets
// events run between two adds holds no file open. commit saves them as one SaveBatch: one flush of the
// files, each put under its name, one flush of the names (in parts under a low limit of open files).
class HeldSaves {
public:
    // Holds bytes for path; several paths may share the same bytes. A path held again takes the newer
    // bytes, and each time it was held counts for the outcome.
    // With a guard, the bytes are saved only if the file at guard, held before, is not saved by then:
    // as if every file had been saved at once, and the later one written only where the earlier one
    // was not. Such adds are saved after the others, in turn.
    void add(const std::string& path, std::shared_ptr<const std::string> bytes, const std::string& guard = {});
    // Whether path is held, to be saved at commit.
    bool holds(const std::string& path) const;
    bool empty() const { return adds_.empty(); }
    // Every path as added, in order: the files a fault while saving fails.
    const std::vector<std::string>& addedPaths() const { return paths_; }
    // The bytes held, each shared text once.
    std::size_t heldBytes() const;
    // Saves every held file and empties the batch. Returns one failure for each add whose file was not
    // saved, in the order of the adds; an add whose guard was saved is no failure. At most mostOpenAtOnce
    // files (at least 1) are open at once: under a low limit of open files the files are saved in parts
    // of that many, each part flushed and placed before the next is opened.
    std::vector<SaveFailure> commit(FileSystem& files, std::size_t mostOpenAtOnce = UnlimitedOpenAtOnce);

private:
    struct Add {
        std::string path;
        std::shared_ptr<const std::string> bytes;
        std::string guard;
    };
    // Saves the adds at these indexes as one batch, each path with the bytes of its latest add; sets
    // the error of each of those adds, none where its path was saved.
    void saveTogether(FileSystem& files, std::size_t most, const std::vector<std::size_t>& indexes,
                      std::vector<std::optional<std::string>>& errors);

    std::vector<Add> adds_;
    std::vector<std::string> paths_;  // the path of every add
};

}  // namespace tellaris
