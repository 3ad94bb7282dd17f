#pragma once

#include <atomic>
#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace tellaris {

// What became of one job handed to a queue: the queue finishes it once, with the job's outcome or with
// the fault that ended the job instead; whoever handed the job over reads it only after done says so.
template <class Outcome>
class Ticket {
public:
    bool done() const { return done_.load(std::memory_order_acquire); }
    // What the job gave; as default-made when it faulted.
    const Outcome& outcome() const { return outcome_; }
    // What ended the job instead of an outcome; null when it gave one.
    const std::exception_ptr& fault() const { return fault_; }

    void finish(Outcome outcome) {
        outcome_ = std::move(outcome);
        done_.store(true, std::memory_order_release);
    }
    // Allocates nothing: running out of memory must still end the job.
    void fail(std::exception_ptr fault) noexcept {
        fault_ = std::move(fault);
        done_.store(true, std::memory_order_release);
    }

private:
    Outcome outcome_{};
    std::exception_ptr fault_;
    std::atomic<bool> done_{false};
};

// Finishes the ticket with what work gives, or fails it with what work throws: a fault ends that job
// alone, never the thread or the program.
template <class Outcome, class Work>
void FinishWith(Ticket<Outcome>& ticket, Work&& work) noexcept {
    try {
        ticket.finish(std::forward<Work>(work)());
    } catch (...) {
        ticket.fail(std::current_exception());
    }
}

// A fault's text: the exception's own, "Cannot allocate memory" for running out of it; nothing for a
// throw of something that is no std::exception.
std::optional<std::string> FaultText(const std::exception_ptr& fault);

}  // namespace tellaris
