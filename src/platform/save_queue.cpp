/*
 * Saves a batch through HeldSaves and finishes its ticket with the outcome; a fault held by the
 * ticket becomes a list of failures only when they are read.
 */
#include "platform/save_queue.h"

namespace tellaris {

std::vector<SaveFailure> SaveTicket::failures() const {
    if (!fault()) return outcome();
    const std::string error = FaultText(fault()).value_or("Unknown error while saving");
    std::vector<SaveFailure> all;
    // A path added twice gives two failures with the same error text.
    for (const std::string& path : paths_) all.push_back({path, error});
    return all;
}

void SaveInto(HeldSaves& held, FileSystem& files, SaveTicket& ticket, std::size_t mostOpenAtOnce) noexcept {
    FinishWith(ticket, [&] { return held.commit(files, mostOpenAtOnce); });
}

std::shared_ptr<const SaveTicket> InlineSaveQueue::submit(HeldSaves held) {
    auto ticket = std::make_shared<SaveTicket>(held.addedPaths());
    SaveInto(held, files_, *ticket, mostOpenAtOnce_);
    return ticket;
}

}  // namespace tellaris
