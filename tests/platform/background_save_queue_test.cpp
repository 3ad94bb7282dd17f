#include <gtest/gtest.h>

#include <atomic>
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
// sees batches handed over while the thread is still saving.
class GatedFileSystem : public RecordingFileSystem {
public:
    std::unique_ptr<PendingFile> create(const std::string& path, std::string& failure) override {
        std::unique_lock lock(mutex_);
        opened_.wait(lock, [this] { return open_; });
        lock.unlock();
        return RecordingFileSystem::create(path, failure);
    }
    void open() {
        {
            const std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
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
    BackgroundSaveQueue queue([&] { ++woken; });
    const auto a = queue.submit(Holding("a"), files);
    const auto b = queue.submit(Holding("b"), files);
    const auto none = queue.submit(HeldSaves{}, files);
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
        BackgroundSaveQueue queue(nullptr);
        ticket = queue.submit(Holding("a"), files);
        files.open();
    }
    EXPECT_TRUE(ticket->done());
    EXPECT_EQ(files.calls, (Calls{"create a", "write a", "flush a", "place a", "flush names a"}));
}

// The run sleeps in the event pump while a session waits for its files; their end must wake it.
TEST(BackgroundSaveQueue, TheProgramsQueueEndsAWaitForEventsWhenABatchIsSaved) {
    EnsureQtApp();
    RealPlatform real;
    QCoreApplication::processEvents();  // what start-up left pending
    GatedFileSystem files;
    const auto ticket = real.saves.submit(Holding("a"), files);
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
