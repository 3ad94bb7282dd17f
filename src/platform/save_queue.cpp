#include "platform/save_queue.h"

namespace tellaris {

void SaveTicket::finish(std::vector<SaveFailure> failures) {
    failures_ = std::move(failures);
    done_.store(true, std::memory_order_release);
}

std::shared_ptr<const SaveTicket> InlineSaveQueue::submit(HeldSaves held, FileSystem& fs) {
    auto ticket = std::make_shared<SaveTicket>();
    ticket->finish(held.commit(fs));
    return ticket;
}

}  // namespace tellaris
