#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/ticket.h"

namespace tellaris {

// Does jobs on a thread of its own, one after the other in the order they came, each ending in the
// outcome (or the fault) on its ticket. afterEach runs on that thread once a ticket is done; a front end
// wakes its event loop with it, and a fault in it is passed over: it costs the waiter one idle wait at
// most. At its end the worker does every job still waiting, then joins its thread.
template <class Job, class Outcome>
class SerialWorker {
public:
    using Work = std::function<Outcome(Job&)>;

    // work runs on the worker's thread alone.
    SerialWorker(Work work, std::function<void()> afterEach)
        : work_(std::move(work)), afterEach_(std::move(afterEach)), thread_([this] { workInTurn(); }) {}
    ~SerialWorker() {
        {
            const std::lock_guard lock(mutex_);
            ending_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    void submit(Job job, std::shared_ptr<Ticket<Outcome>> ticket) {
        {
            const std::lock_guard lock(mutex_);
            waiting_.push_back({std::move(job), std::move(ticket)});
        }
        changed_.notify_all();
    }

    // Returns once every job handed over is done, the one being done among them; what the jobs changed
    // is then the caller's to see.
    void drain() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return waiting_.empty() && !working_; });
    }

private:
    struct Entry {
        Job job;
        std::shared_ptr<Ticket<Outcome>> ticket;
    };

    void workInTurn() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
            if (waiting_.empty()) return;  // ending, and nothing is left to do
            {
                Entry entry = std::move(waiting_.front());
                waiting_.pop_front();
                working_ = true;
                lock.unlock();
                FinishWith(*entry.ticket, [&] { return work_(entry.job); });
            }  // what the job holds goes now, not at the next job
            try {
                if (afterEach_) afterEach_();
            } catch (...) {
                // The ticket is done all the same; a waiter finds it at its next look.
            }
            lock.lock();
            working_ = false;
            changed_.notify_all();
        }
    }

    const Work work_;
    const std::function<void()> afterEach_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Entry> waiting_;
    bool working_ = false;  // a job taken from waiting_ is being done
    bool ending_ = false;
    std::thread thread_;  // last, so that it starts once the rest is there
};

}  // namespace tellaris
