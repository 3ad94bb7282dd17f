#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "platform/file_system.h"
#include "platform/held_saves.h"
#include "platform/save_batch.h"

namespace tellaris {

// What became of one batch handed to a SaveQueue. The queue finishes it once; the run reads failures
// only after done says so.
class SaveTicket {
public:
    bool done() const { return done_.load(std::memory_order_acquire); }
    // One failure for each add of the batch whose file was not saved, in the order of the adds.
    const std::vector<SaveFailure>& failures() const { return failures_; }
    void finish(std::vector<SaveFailure> failures);

private:
    std::vector<SaveFailure> failures_;
    std::atomic<bool> done_{false};
};

// Saves batches of held files in the order they are handed over, each as one HeldSaves commit. A step
// hands its files over and looks at its ticket at later visits, so that the sessions of other loggers
// need not wait while the disk works.
class SaveQueue {
public:
    virtual ~SaveQueue() = default;
    // Takes the files to be saved through fs, which must stay until the ticket is done.
    virtual std::shared_ptr<const SaveTicket> submit(HeldSaves held, FileSystem& fs) = 0;
    // Returns once every batch handed over is done.
    virtual void drain() = 0;
};

// Saves each batch at once, before submit returns.
class InlineSaveQueue : public SaveQueue {
public:
    std::shared_ptr<const SaveTicket> submit(HeldSaves held, FileSystem& fs) override;
    void drain() override {}
};

}  // namespace tellaris
