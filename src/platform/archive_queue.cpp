/*
 * Runs archive jobs on a worker thread and gathers, on the run's thread, the lines about what was
 * not archived. begin makes the archive for a run, submit hands jobs over with a ticket, and drain
 * waits and gives the lines. The archive is opened on the worker by the first job, so a slow
 * server does not delay begin.
 */
#include "platform/archive_queue.h"

namespace tellaris {

BackgroundArchiveQueue::BackgroundArchiveQueue(CountArchiveMaker maker)
    : maker_(std::move(maker)), worker_([this](CountArchiveJob& job) { return work(job); }, {}) {}

bool BackgroundArchiveQueue::begin(const std::string& setting, const std::string& programFolder) {
    // Once the thread is idle, what it holds is the run's to change; lines not yet taken stay.
    worker_.drain();
    // Both calls put name_ into their lines, so they come before it is cleared. The failed opening
    // is thus noted ahead of the count of jobs dropped after it.
    takeDone();
    noteDropped();
    archive_.reset();
    name_.clear();
    opened_ = unopened_ = false;
    if (setting.empty()) return false;
    try {
        archive_ = maker_(setting, programFolder);
    } catch (const std::exception& e) {
        failures_.push_back(e.what());
        return false;
    }
    if (!archive_) return false;
    name_ = archive_->name();
    return true;
}

void BackgroundArchiveQueue::submit(CountArchiveJob job) {
    if (!archive_) return;
    takeDone();
    auto ticket = std::make_shared<Ticket<Lines>>();
    handedOver_.push_back(ticket);
    worker_.submit(std::move(job), std::move(ticket));
}

std::vector<std::string> BackgroundArchiveQueue::drain() {
    worker_.drain();
    takeDone();
    noteDropped();
    Lines lines = std::move(failures_);
    // A moved-from vector has no promised content, so it is emptied explicitly.
    failures_.clear();
    return lines;
}

void BackgroundArchiveQueue::takeDone() {
    // Stops at the first unfinished ticket, even if later ones were done, which keeps the lines in
    // job order.
    while (!handedOver_.empty() && handedOver_.front()->done()) {
        const Ticket<Lines>& done = *handedOver_.front();
        if (done.fault()) {
            failures_.push_back("The archive " + name_ + ": " + FaultText(done.fault()).value_or("unknown error"));
        } else {
            failures_.insert(failures_.end(), done.outcome().begin(), done.outcome().end());
        }
        handedOver_.pop_front();
    }
}

void BackgroundArchiveQueue::noteDropped() {
    if (dropped_ == 0) return;
    failures_.push_back("The archive " + name_ + ": " + std::to_string(dropped_) +
                        (dropped_ == 1 ? " later save was" : " later saves were") + " not archived either");
    dropped_ = 0;
}

BackgroundArchiveQueue::Lines BackgroundArchiveQueue::work(CountArchiveJob& job) {
    // An archive that could not be opened is not tried again this run: a server that does not answer
    // would cost each job its time-out.
    if (unopened_) {
        // With five jobs and a failed opening, the first returns the reason and the other four are
        // counted here, giving "4 later saves were not archived either".
        ++dropped_;
        return {};
    }
    if (!opened_) {
        if (const auto error = archive_->open()) {
            unopened_ = true;
            return {"The archive " + name_ + " could not be opened: " + *error};
        }
        opened_ = true;
    }
    return job(*archive_);
}

}  // namespace tellaris
