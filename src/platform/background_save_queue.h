#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/save_queue.h"

namespace tellaris {

// Saves batches on a thread of its own, one after the other in the order they came: a thousand-logger
// night spends much of its time waiting for the disk, and the run's one thread would otherwise hold every
// conversation still meanwhile. onSaved runs on that thread after each batch; a front end wakes its event
// loop with it, as a session waiting for its files waits for no byte and no deadline; the batch's ticket
// is done before onSaved runs.
class BackgroundSaveQueue : public SaveQueue {
public:
    // files must outlive the queue.
    BackgroundSaveQueue(FileSystem& files, std::function<void()> onSaved);
    // Saves whatever was handed over, then ends the thread.
    ~BackgroundSaveQueue() override;
    BackgroundSaveQueue(const BackgroundSaveQueue&) = delete;
    BackgroundSaveQueue& operator=(const BackgroundSaveQueue&) = delete;

    std::shared_ptr<const SaveTicket> submit(HeldSaves held) override;
    void drain() override;

private:
    struct Batch {
        HeldSaves held;
        std::shared_ptr<SaveTicket> ticket;
    };
    void saveInTurn();

    FileSystem& files_;
    const std::function<void()> onSaved_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Batch> waiting_;
    bool saving_ = false;  // a batch taken from waiting_ is being saved
    bool ending_ = false;
    std::thread thread_;  // last, so that it starts once the rest is there
};

}  // namespace tellaris
