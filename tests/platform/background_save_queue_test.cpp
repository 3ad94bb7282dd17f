#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "fakes/more/recording_file_system.h"
#include "platform/background_save_queue.h"
#include "platform/qt_test_app.h"
#include "platform/real/real_platform.h"

namespace tellaris::test {
namespace {

using Calls = std::vector<std::string>;

// A recording file system whose first create waits until the test opens the gate, so that the test
// sees batches handed over while the thread is still saving. entered() waits until a create has begun.
class GatedFileSystem : public RecordingFileSystem {
public:
    std::unique_ptr<PendingFile> create(const std::string& path, std::string& failure) override {
        std::unique_lock lock(mutex_);
        entered_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
        lock.unlock();
        return RecordingFileSystem::create(path, failure);
    }
    void open() {
        {
            const std::lock_guard lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }
    void entered() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return entered_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    bool entered_ = false;
};

HeldSaves Holding(const std::string& path) {
    HeldSaves held;
    held.add(path, std::make_shared<const std::string>("bytes"));
    return held;
}

TEST(BackgroundSaveQueue, SavesBatchesInTurnWhileTheCallerGoesOn) {
    GatedFileSystem files;
    files.failAt = "place b";
    std::atomic<int> woken = 0;
    BackgroundSaveQueue queue(files, [&] { ++woken; });
    const auto a = queue.submit(Holding("a"));
    const auto b = queue.submit(Holding("b"));
    const auto none = queue.submit(HeldSaves{});
    EXPECT_TRUE(none->done()) << "an empty batch has nothing to wait for";
    EXPECT_FALSE(a->done());
    EXPECT_FALSE(b->done());

    files.open();
    queue.drain();
    ASSERT_TRUE(a->done());
    ASSERT_TRUE(b->done());
    EXPECT_TRUE(a->failures().empty());
    ASSERT_EQ(b->failures().size(), 1u);
    EXPECT_EQ(b->failures()[0].path, "b");
    EXPECT_EQ(b->failures()[0].error, files.error);
    EXPECT_EQ(files.calls, (Calls{"create a", "write a", "flush a", "place a", "flush names a", "create b", "write b",
                                  "flush b", "place b", "drop b"}));
    EXPECT_EQ(woken, 2);
}

TEST(BackgroundSaveQueue, AQueueThatEndsSavesWhatItWasHandedFirst) {
    GatedFileSystem files;
    std::shared_ptr<const SaveTicket> ticket;
    {
        BackgroundSaveQueue queue(files, nullptr);
        ticket = queue.submit(Holding("a"));
        files.open();
    }
    EXPECT_TRUE(ticket->done());
    EXPECT_EQ(files.calls, (Calls{"create a", "write a", "flush a", "place a", "flush names a"}));
}

// The thread has taken the only batch, so none waits: drain must still wait for the one being saved.
TEST(BackgroundSaveQueue, DrainWaitsForTheBatchBeingSaved) {
    GatedFileSystem files;
    BackgroundSaveQueue queue(files, nullptr);
    const auto ticket = queue.submit(Holding("a"));
    files.entered();
    // Opens the gate a moment later, so that a drain that returns at once is seen to.
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        files.open();
    });
    queue.drain();
    EXPECT_TRUE(ticket->done());
    opener.join();
}

// A wake-up may be taken by the run before it looks at its tickets: by then the ticket must be done.
TEST(BackgroundSaveQueue, AWakeUpFindsItsBatchDone) {
    GatedFileSystem files;
    std::shared_ptr<const SaveTicket> ticket;
    std::atomic<bool> doneAtWakeUp = false;
    BackgroundSaveQueue queue(files, [&] { doneAtWakeUp = ticket->done(); });
    ticket = queue.submit(Holding("a"));
    files.open();  // after ticket is set, which the thread reads once the gate lets it on
    queue.drain();
    EXPECT_TRUE(doneAtWakeUp);
}

// Running out of memory, or any other fault, while a batch is saved fails every file of that batch
// and nothing else, on the save thread as in line.
TEST(SaveQueueFault, FailsEveryFileOfTheBatchAndTheNextBatchIsSavedAgain) {
    for (const bool background : {true, false}) {
        SCOPED_TRACE(background ? "save thread" : "in line");
        RecordingFileSystem files;
        files.throwAt = "write b";
        std::unique_ptr<SaveQueue> queue;
        if (background) {
            queue = std::make_unique<BackgroundSaveQueue>(files, nullptr);
        } else {
            queue = std::make_unique<InlineSaveQueue>(files);
        }
        HeldSaves held;
        const auto bytes = std::make_shared<const std::string>("bytes");
        for (const char* path : {"a", "b", "a"}) held.add(path, bytes);
        const auto faulted = queue->submit(std::move(held));
        queue->drain();
        const auto next = queue->submit(Holding("c"));
        queue->drain();

        ASSERT_TRUE(faulted->done());
        const std::vector<SaveFailure> failures = faulted->failures();
        ASSERT_EQ(failures.size(), 3u) << "one for each add";
        for (std::size_t i = 0; i < failures.size(); ++i) {
            EXPECT_EQ(failures[i].path, i == 1 ? "b" : "a");
            EXPECT_EQ(failures[i].error, "Cannot allocate memory");
        }
        ASSERT_TRUE(next->done());
        EXPECT_TRUE(next->failures().empty());
        EXPECT_EQ(files.calls.back(), "flush names c");
    }
}

// The run sleeps in the event pump while a session waits for its files; their end must wake it.
TEST(BackgroundSaveQueue, TheProgramsWakeUpEndsAWaitForEvents) {
    EnsureQtApp();
    RealPlatform real;
    QCoreApplication::processEvents();  // what start-up left pending
    GatedFileSystem files;
    BackgroundSaveQueue queue(files, RealPlatform::WakeEventLoop);
    const auto ticket = queue.submit(Holding("a"));
    std::thread opener([&] { files.open(); });
    const double started = real.clock.runSeconds();
    const double farAway = started + 60;  // a wait that should end at the wake-up ends long before it
    while (!ticket->done() && real.clock.runSeconds() < farAway) real.qtEvents.waitForEventsUntil(farAway);
    opener.join();
    EXPECT_TRUE(ticket->done());
    EXPECT_LT(real.clock.runSeconds(), farAway);
}

}  // namespace
}  // namespace tellaris::test
