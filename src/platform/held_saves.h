#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/save_batch.h"

namespace tellaris {

// Files to be saved together later, held as bytes: nothing is opened until commit, so code that lets
// events run between two adds holds no file open. commit saves them as one SaveBatch: one flush of the
// files, each put under its name, one flush of the names.
class HeldSaves {
public:
    // Holds bytes for path; several paths may share the same bytes. A path held again takes the newer
    // bytes, and each time it was held counts for the outcome.
    void add(const std::string& path, std::shared_ptr<const std::string> bytes);
    // Whether path is held, to be saved at commit.
    bool holds(const std::string& path) const;
    bool empty() const { return adds_.empty(); }
    // The bytes held, each shared text once.
    std::size_t heldBytes() const;
    // Saves every held file and empties the batch. Returns one failure for each add whose file was not
    // saved, in the order of the adds.
    std::vector<SaveFailure> commit(FileSystem& files);

private:
    struct Held {
        std::string path;
        std::shared_ptr<const std::string> bytes;
    };
    std::vector<Held> files_;        // one per path, in the order of its latest add
    std::vector<std::string> adds_;  // every path as added
};

}  // namespace tellaris
