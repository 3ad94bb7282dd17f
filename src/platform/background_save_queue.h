#pragma once

#include <functional>

#include "platform/save_queue.h"
#include "platform/serial_worker.h"

namespace tellaris {

// Saves batches on a thread of its own, one after the other in the order they came: a thousand-logger
// night spends much of its time waiting for the disk, and the run's one thread would otherwise hold every
// conversation still meanwhile. onSaved runs on that thread after each batch; a front end wakes its event
// loop with it, as a session waiting for its files waits for no byte and no deadline; the batch's ticket
// is done before onSaved runs. At its end the queue saves whatever was handed over.
class BackgroundSaveQueue : public SaveQueue {
public:
    // files must outlive the queue.
    BackgroundSaveQueue(FileSystem& files, std::function<void()> onSaved);

    std::shared_ptr<const SaveTicket> submit(HeldSaves held) override;
    void drain() override { worker_.drain(); }
    void limitFilesOpenAtOnce(std::size_t most) override { mostOpenAtOnce_ = most; }

private:
    struct Batch {
        HeldSaves held;
        std::size_t mostOpenAtOnce = UnlimitedOpenAtOnce;  // as the limit stood when it was handed over
    };

    FileSystem& files_;
    std::size_t mostOpenAtOnce_ = UnlimitedOpenAtOnce;  // the run thread's; each batch takes it along
    SerialWorker<Batch, std::vector<SaveFailure>> worker_;
};

}  // namespace tellaris
