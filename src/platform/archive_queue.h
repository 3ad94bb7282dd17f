#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/count_archive.h"
#include "platform/serial_worker.h"

namespace tellaris {

// Work for the archive, done on the archive's side with the archive open; returns a line for each
// thing it could not archive.
using CountArchiveJob = std::function<std::vector<std::string>(CountArchive&)>;

// Makes the archive an ARCHIVE setting names, in the program folder; nothing for an empty setting.
// Throws std::runtime_error for a setting that names no archive this program can keep.
using CountArchiveMaker =
    std::function<std::unique_ptr<CountArchive>(const std::string& setting, const std::string& programFolder)>;

// Where the run hands the days it saved. A database that answers slowly or never must hold no
// conversation with a logger, so the jobs are done in the order they came, apart from the run.
class ArchiveQueue {
public:
    virtual ~ArchiveQueue() = default;
    // Takes the run's archive setting; false when there is no archive, or it cannot be made (the reason
    // is then the first line drain gives).
    virtual bool begin(const std::string& setting, const std::string& programFolder) = 0;
    virtual void submit(CountArchiveJob job) = 0;
    // Waits until every job handed over is done; gives and forgets the lines of what was not archived.
    virtual std::vector<std::string> drain() = 0;
};

// Does every job on a thread of its own, opening the archive at the first job of each run.
class BackgroundArchiveQueue : public ArchiveQueue {
public:
    explicit BackgroundArchiveQueue(CountArchiveMaker maker);
    // Does whatever was handed over, then ends the thread.
    ~BackgroundArchiveQueue() override = default;
    BackgroundArchiveQueue(const BackgroundArchiveQueue&) = delete;
    BackgroundArchiveQueue& operator=(const BackgroundArchiveQueue&) = delete;

    bool begin(const std::string& setting, const std::string& programFolder) override;
    void submit(CountArchiveJob job) override;
    std::vector<std::string> drain() override;

private:
    using Lines = std::vector<std::string>;
    // Takes the lines of the jobs done, in their order, up to the first that is not.
    void takeDone();
    // The line for the jobs not done since the archive could not be opened; the thread idle.
    void noteDropped();
    Lines work(CountArchiveJob& job);

    const CountArchiveMaker maker_;
    // Set while the thread is idle, used by the thread alone until it is idle again.
    std::unique_ptr<CountArchive> archive_;
    std::string name_;         // the archive's
    bool opened_ = false;      // the thread's alone
    bool unopened_ = false;    // opening failed this run; the thread's alone
    std::size_t dropped_ = 0;  // jobs not done since; the thread's, read once it is idle
    // The run thread's:
    std::deque<std::shared_ptr<Ticket<Lines>>> handedOver_;  // whose lines are not taken yet
    Lines failures_;
    SerialWorker<CountArchiveJob, Lines> worker_;  // last: it ends before the rest
};

}  // namespace tellaris
