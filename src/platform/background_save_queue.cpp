/*
 * Commits batches of held files on a worker thread and gives the caller a ticket for each.
 */
#include "platform/background_save_queue.h"

namespace tellaris {

BackgroundSaveQueue::BackgroundSaveQueue(FileSystem& files, std::function<void()> onSaved)
    : files_(files),
      worker_([this](Batch& batch) { return batch.held.commit(files_, batch.mostOpenAtOnce); }, std::move(onSaved)) {}

std::shared_ptr<const SaveTicket> BackgroundSaveQueue::submit(HeldSaves held) {
    // The paths are read before held is moved into the batch.
    auto ticket = std::make_shared<SaveTicket>(held.addedPaths());
    // An empty batch bypasses the worker, so onSaved does not run for it.
    if (held.empty()) {  // nothing to wait for
        ticket->finish({});
        return ticket;
    }
    worker_.submit({std::move(held), mostOpenAtOnce_}, ticket);
    return ticket;
}

}  // namespace tellaris
