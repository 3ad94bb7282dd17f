#include "platform/background_save_queue.h"

namespace tellaris {

BackgroundSaveQueue::BackgroundSaveQueue(std::function<void()> onSaved)
    : onSaved_(std::move(onSaved)), thread_([this] { saveInTurn(); }) {}

BackgroundSaveQueue::~BackgroundSaveQueue() {
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

std::shared_ptr<const SaveTicket> BackgroundSaveQueue::submit(HeldSaves held, FileSystem& fs) {
    auto ticket = std::make_shared<SaveTicket>();
    if (held.empty()) {  // nothing to wait for
        ticket->finish({});
        return ticket;
    }
    {
        const std::lock_guard lock(mutex_);
        waiting_.push_back({std::move(held), &fs, ticket});
    }
    changed_.notify_all();
    return ticket;
}

void BackgroundSaveQueue::drain() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return waiting_.empty() && !saving_; });
}

void BackgroundSaveQueue::saveInTurn() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
        if (waiting_.empty()) return;  // ending, and nothing is left to save
        Batch batch = std::move(waiting_.front());
        waiting_.pop_front();
        saving_ = true;
        lock.unlock();
        batch.ticket->finish(batch.held.commit(*batch.fs));
        if (onSaved_) onSaved_();
        lock.lock();
        saving_ = false;
        changed_.notify_all();
    }
}

}  // namespace tellaris
