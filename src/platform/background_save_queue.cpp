#include "platform/background_save_queue.h"

namespace tellaris {

BackgroundSaveQueue::BackgroundSaveQueue(FileSystem& files, std::function<void()> onSaved)
    : files_(files), onSaved_(std::move(onSaved)), thread_([this] { saveInTurn(); }) {}

BackgroundSaveQueue::~BackgroundSaveQueue() {
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

std::shared_ptr<const SaveTicket> BackgroundSaveQueue::submit(HeldSaves held) {
    auto ticket = std::make_shared<SaveTicket>(held.addedPaths());
    if (held.empty()) {  // nothing to wait for
        ticket->finish({});
        return ticket;
    }
    {
        const std::lock_guard lock(mutex_);
        waiting_.push_back({std::move(held), ticket});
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
        SaveInto(batch.held, files_, *batch.ticket);
        batch = {};  // the bytes go now, not at the next batch
        try {
            if (onSaved_) onSaved_();
        } catch (...) {
            // A wake-up that could not be sent costs the run one idle wait at most: a done ticket is due.
        }
        lock.lock();
        saving_ = false;
        changed_.notify_all();
    }
}

}  // namespace tellaris
