#include "platform/serial_worker.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace tellaris::test {
namespace {

// Holds the job that asks for it until the test opens it; entered() waits until a job is held.
class Gate {
public:
    void pass() {
        std::unique_lock lock(mutex_);
        entered_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    }
    void entered() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return entered_; });
    }
    void open() {
        {
            const std::lock_guard lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool entered_ = false;
    bool open_ = false;
};

// A job: what it gives, whether it waits at the gate first or throws instead.
struct Job {
    std::string gives;
    bool held = false;
    bool throws = false;
    std::shared_ptr<const std::string> bytes{};  // what it holds while it waits
};

using Worker = SerialWorker<Job, std::string>;
using StringTicket = Ticket<std::string>;

// Does the jobs and keeps, on the worker's thread, the order and thread they were done in and whether
// each ticket was done when the wake-up after it came.
struct Recorded {
    Gate gate;
    std::mutex mutex;
    std::vector<std::string> order;
    std::vector<std::thread::id> threads;
    std::vector<std::shared_ptr<StringTicket>> tickets;  // as handed over, read by the wake-up
    std::vector<bool> doneAtWakeUp;

    Worker::Work work() {
        return [this](Job& job) {
            if (job.held) gate.pass();
            {
                const std::lock_guard lock(mutex);
                order.push_back(job.gives);
                threads.push_back(std::this_thread::get_id());
            }
            if (job.throws) throw std::runtime_error("disk full");
            return job.gives;
        };
    }
    std::function<void()> wakeUp() {
        return [this] {
            const std::lock_guard lock(mutex);
            doneAtWakeUp.push_back(tickets.at(doneAtWakeUp.size())->done());
        };
    }
    std::shared_ptr<StringTicket> submit(Worker& worker, Job job) {
        auto ticket = std::make_shared<StringTicket>();
        {
            const std::lock_guard lock(mutex);
            tickets.push_back(ticket);
        }
        worker.submit(std::move(job), ticket);
        return ticket;
    }
};

TEST(SerialWorker, DoesTheJobsInTurnOnItsOwnThreadAndHandsEachOutcomeBackBeforeItsWakeUp) {
    Recorded r;
    Worker worker(r.work(), r.wakeUp());
    const auto first = r.submit(worker, {"a", true});
    const auto second = r.submit(worker, {"b"});
    r.gate.entered();
    EXPECT_FALSE(first->done()) << "the caller goes on while the job is held";
    EXPECT_FALSE(second->done()) << "a later job waits its turn";
    r.gate.open();
    worker.drain();

    ASSERT_TRUE(first->done());
    ASSERT_TRUE(second->done());
    EXPECT_EQ(first->outcome(), "a");
    EXPECT_EQ(second->outcome(), "b");
    EXPECT_FALSE(first->fault());
    const std::lock_guard lock(r.mutex);
    EXPECT_EQ(r.order, (std::vector<std::string>{"a", "b"}));
    for (const std::thread::id id : r.threads) EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_EQ(r.doneAtWakeUp, (std::vector<bool>{true, true}));
}

// At its end the worker does every job still waiting, then joins: no ticket is left undone.
TEST(SerialWorker, EndsOnlyOnceEveryJobStillWaitingIsDone) {
    Recorded r;
    std::vector<std::shared_ptr<StringTicket>> tickets;
    std::thread opener;
    {
        Worker worker(r.work(), r.wakeUp());
        tickets.push_back(r.submit(worker, {"a", true}));
        for (const char* gives : {"b", "c", "d"}) tickets.push_back(r.submit(worker, {gives}));
        r.gate.entered();
        opener = std::thread([&] { r.gate.open(); });
    }  // ends with the first job held and three waiting, until the opener lets the first go
    opener.join();
    for (const auto& ticket : tickets) ASSERT_TRUE(ticket->done());
    EXPECT_EQ(tickets.back()->outcome(), "d");
    const std::lock_guard lock(r.mutex);
    EXPECT_EQ(r.order, (std::vector<std::string>{"a", "b", "c", "d"}));
}

// A job that throws fails its own ticket with that fault, the jobs after it are done, and a wake-up that
// throws ends nothing either.
TEST(SerialWorker, AFaultEndsOnlyItsJobAndAFaultyWakeUpNothing) {
    Recorded r;
    int wakeUps = 0;  // the worker's thread's until drain returns
    Worker worker(r.work(), [&] {
        ++wakeUps;
        throw std::runtime_error("no event loop");
    });
    const auto faulted = r.submit(worker, {"a", false, true});
    const auto next = r.submit(worker, {"b"});
    worker.drain();

    ASSERT_TRUE(faulted->done());
    ASSERT_TRUE(faulted->fault());
    EXPECT_EQ(FaultText(faulted->fault()), "disk full");
    EXPECT_EQ(faulted->outcome(), "");
    ASSERT_TRUE(next->done());
    EXPECT_FALSE(next->fault());
    EXPECT_EQ(next->outcome(), "b");
    EXPECT_EQ(wakeUps, 2);
}

// Nobody needs to take an outcome: a ticket dropped at once is finished and freed by the worker alone,
// and what a job holds goes once it is done, not with the next job or the worker.
TEST(SerialWorker, AnOutcomeNeverTakenCostsNothingAndAJobsHoldingsGoOnceItIsDone) {
    Worker worker([](Job& job) { return *job.bytes; }, {});
    auto bytes = std::make_shared<const std::string>("day 17");
    for (int k = 0; k < 20; ++k) worker.submit({"", false, false, bytes}, std::make_shared<StringTicket>());
    const auto kept = std::make_shared<StringTicket>();
    worker.submit({"", false, false, bytes}, kept);
    worker.drain();
    EXPECT_EQ(kept->outcome(), "day 17");
    EXPECT_EQ(bytes.use_count(), 1);
}

TEST(FaultText, NamesWhatEndedTheJob) {
    const struct {
        std::exception_ptr fault;
        std::optional<std::string> text;
    } cases[] = {
        {std::make_exception_ptr(std::runtime_error("disk full")), "disk full"},
        {std::make_exception_ptr(std::bad_alloc()), "Cannot allocate memory"},
        {std::make_exception_ptr(17), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(FaultText(c.fault), c.text);
}

}  // namespace
}  // namespace tellaris::test
