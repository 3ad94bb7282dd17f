#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/count_archive.h"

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
    ~BackgroundArchiveQueue() override;
    BackgroundArchiveQueue(const BackgroundArchiveQueue&) = delete;
    BackgroundArchiveQueue& operator=(const BackgroundArchiveQueue&) = delete;

    bool begin(const std::string& setting, const std::string& programFolder) override;
    void submit(CountArchiveJob job) override;
    std::vector<std::string> drain() override;

private:
    void workInTurn();
    // The line for the jobs not done since the archive could not be opened; under mutex_, the thread idle.
    void noteDropped();
    std::vector<std::string> work(CountArchiveJob& job);

    const CountArchiveMaker maker_;
    std::unique_ptr<CountArchive> archive_;  // the thread's alone while it works
    bool opened_ = false;                    // the thread's alone
    bool unopened_ = false;                  // opening failed this run; the thread's alone
    std::size_t dropped_ = 0;                // jobs not done since; under mutex_ once done
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<CountArchiveJob> waiting_;
    std::vector<std::string> failures_;
    bool working_ = false;
    bool ending_ = false;
    std::thread thread_;  // last, so that it starts once the rest is there
};

}  // namespace tellaris
