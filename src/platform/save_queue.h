#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/held_saves.h"
#include "platform/save_batch.h"
#include "platform/ticket.h"

namespace tellaris {

// What became of one batch handed to a SaveQueue. The queue finishes it once; the run reads failures
// only after done says so.
class SaveTicket : public Ticket<std::vector<SaveFailure>> {
public:
    // paths: every add of the batch, which a fault while saving fails one by one.
    explicit SaveTicket(std::vector<std::string> paths = {}) : paths_(std::move(paths)) {}

    // Every add of the batch, in order.
    const std::vector<std::string>& paths() const { return paths_; }
    // One failure for each add of the batch whose file was not saved, in the order of the adds; after a
    // fault while saving, every add.
    std::vector<SaveFailure> failures() const;

private:
    const std::vector<std::string> paths_;
};

// Saves the batch, at most mostOpenAtOnce files open at once, and finishes the ticket with its outcome;
// a fault while saving (an exception, running out of memory) fails every file of the batch instead of
// the program.
void SaveInto(HeldSaves& held, FileSystem& files, SaveTicket& ticket,
              std::size_t mostOpenAtOnce = UnlimitedOpenAtOnce) noexcept;

// Saves batches of held files in the order they are handed over, each as one HeldSaves commit. A step
// hands its files over and looks at its ticket at later visits, so that the sessions of other loggers
// need not wait while the disk works.
class SaveQueue {
public:
    virtual ~SaveQueue() = default;
    virtual std::shared_ptr<const SaveTicket> submit(HeldSaves held) = 0;
    // Returns once every batch handed over is done, the one being saved among them.
    virtual void drain() = 0;

    // At most this many files of each batch handed over from now on are open at once (at least 1); set
    // at the start of a run, from the limit of open files. A queue that opens no files passes it over.
    virtual void limitFilesOpenAtOnce(std::size_t most) { static_cast<void>(most); }
};

// Saves each batch at once, before submit returns.
class InlineSaveQueue : public SaveQueue {
public:
    // files must outlive the queue.
    explicit InlineSaveQueue(FileSystem& files) : files_(files) {}
    std::shared_ptr<const SaveTicket> submit(HeldSaves held) override;
    void drain() override {}
    void limitFilesOpenAtOnce(std::size_t most) override { mostOpenAtOnce_ = most; }

private:
    FileSystem& files_;
    std::size_t mostOpenAtOnce_ = UnlimitedOpenAtOnce;
};

}  // namespace tellaris
