#include "platform/archive_queue.h"

#include <stdexcept>

namespace tellaris {

BackgroundArchiveQueue::BackgroundArchiveQueue(CountArchiveMaker maker)
    : maker_(std::move(maker)), thread_([this] { workInTurn(); }) {}

BackgroundArchiveQueue::~BackgroundArchiveQueue() {
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

bool BackgroundArchiveQueue::begin(const std::string& setting, const std::string& programFolder) {
    std::unique_lock lock(mutex_);
    // Once the thread is idle, what it holds is the run's to change; lines not yet taken stay.
    changed_.wait(lock, [this] { return waiting_.empty() && !working_; });
    noteDropped();
    archive_.reset();
    opened_ = unopened_ = false;
    if (setting.empty()) return false;
    try {
        archive_ = maker_(setting, programFolder);
    } catch (const std::exception& e) {
        failures_.push_back(e.what());
        return false;
    }
    return archive_ != nullptr;
}

void BackgroundArchiveQueue::submit(CountArchiveJob job) {
    {
        const std::lock_guard lock(mutex_);
        if (!archive_) return;
        waiting_.push_back(std::move(job));
    }
    changed_.notify_all();
}

std::vector<std::string> BackgroundArchiveQueue::drain() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return waiting_.empty() && !working_; });
    noteDropped();
    std::vector<std::string> lines = std::move(failures_);
    failures_.clear();
    return lines;
}

void BackgroundArchiveQueue::noteDropped() {
    if (dropped_ == 0) return;
    failures_.push_back("The archive " + archive_->name() + ": " + std::to_string(dropped_) +
                        (dropped_ == 1 ? " later save was" : " later saves were") + " not archived either");
    dropped_ = 0;
}

std::vector<std::string> BackgroundArchiveQueue::work(CountArchiveJob& job) {
    try {
        // An archive that could not be opened is not tried again this run: a server that does not answer
        // would cost each job its time-out.
        if (unopened_) {
            ++dropped_;
            return {};
        }
        if (!opened_) {
            if (const auto error = archive_->open()) {
                unopened_ = true;
                return {"The archive " + archive_->name() + " could not be opened: " + *error};
            }
            opened_ = true;
        }
        return job(*archive_);
    } catch (const std::exception& e) {
        return {"The archive " + archive_->name() + ": " + e.what()};
    } catch (...) {
        return {"The archive " + archive_->name() + ": unknown error"};
    }
}

void BackgroundArchiveQueue::workInTurn() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
        if (waiting_.empty()) return;
        CountArchiveJob job = std::move(waiting_.front());
        waiting_.pop_front();
        working_ = true;
        lock.unlock();
        std::vector<std::string> lines = work(job);
        job = {};
        lock.lock();
        for (std::string& line : lines) failures_.push_back(std::move(line));
        working_ = false;
        changed_.notify_all();
    }
}

}  // namespace tellaris
