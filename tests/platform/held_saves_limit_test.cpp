#include <gtest/gtest.h>

#include <memory>

#include "fakes/fake_platform.h"
#include "platform/background_save_queue.h"
#include "platform/held_saves.h"
#include "platform/posix/posix_file_system.h"

namespace tellaris::test {
namespace {

// The real file system under a process that may hold twelve files open at once, as a low limit allows.
class TwelveOpenFiles : public PosixFileSystem {
public:
    std::unique_ptr<PendingFile> create(const std::string& path, std::string& error) override {
        if (open_ == 12) {
            error = "Too many open files";
            return nullptr;
        }
        auto inner = PosixFileSystem::create(path, error);
        if (!inner) return nullptr;
        return std::make_unique<Counted>(std::move(inner), open_);
    }
    std::optional<std::string> flush(const std::vector<PendingFile*>& files) override {
        std::vector<PendingFile*> inner;
        for (PendingFile* f : files) inner.push_back(static_cast<Counted*>(f)->inner.get());
        return PosixFileSystem::flush(inner);
    }
    std::optional<std::string> place(PendingFile& file) override {
        return PosixFileSystem::place(*static_cast<Counted&>(file).inner);
    }

private:
    struct Counted : PendingFile {
        Counted(std::unique_ptr<PendingFile> file, int& count) : inner(std::move(file)), open(count) { ++open; }
        ~Counted() override { --open; }
        std::optional<std::string> write(const std::string& bytes) override { return inner->write(bytes); }
        std::unique_ptr<PendingFile> inner;
        int& open;
    };
    int open_ = 0;
};

HeldSaves FortyFiles(const TempDir& dir) {
    HeldSaves held;
    // Each file has its own text, so that swapped contents would show.
    for (int k = 0; k < 40; ++k)
        held.add(dir.folder() + "DF" + std::to_string(k),
                 std::make_shared<const std::string>("day " + std::to_string(k)));
    return held;
}

// Forty files of one memory download where twelve may be open at once: in parts of eight, every one is saved.
TEST(HeldSavesUnderALowLimit, AreSavedInPartsThatTheLimitHolds) {
    TempDir dir;
    TwelveOpenFiles files;
    const std::vector<SaveFailure> whole = FortyFiles(dir).commit(files);
    ASSERT_EQ(whole.size(), 28u) << "all forty open at once do not fit";
    EXPECT_EQ(whole.front().error, "Too many open files");

    const std::vector<SaveFailure> parts = FortyFiles(dir).commit(files, 8);
    EXPECT_TRUE(parts.empty()) << parts.front().path << ": " << parts.front().error;
    for (int k = 0; k < 40; ++k) EXPECT_EQ(dir.read("DF" + std::to_string(k)), "day " + std::to_string(k));
}

// The limit a run sets on its save queue holds for the batches handed over after it, on the save thread
// as in line.
TEST(SaveQueueUnderALowLimit, SavesEachBatchInPartsThatTheLimitHolds) {
    for (const bool background : {true, false}) {
        SCOPED_TRACE(background ? "save thread" : "in line");
        TempDir dir;
        TwelveOpenFiles files;
        std::unique_ptr<SaveQueue> queue;
        if (background) {
            queue = std::make_unique<BackgroundSaveQueue>(files, nullptr);
        } else {
            queue = std::make_unique<InlineSaveQueue>(files);
        }
        const auto whole = queue->submit(FortyFiles(dir));
        queue->limitFilesOpenAtOnce(8);
        const auto parts = queue->submit(FortyFiles(dir));
        queue->drain();
        ASSERT_TRUE(whole->done());
        EXPECT_EQ(whole->failures().size(), 28u) << "the limit holds from when it is set";
        ASSERT_TRUE(parts->done());
        EXPECT_TRUE(parts->failures().empty()) << parts->failures().front().error;
    }
}

}  // namespace
}  // namespace tellaris::test
