/*
 * Tests the background queue with an archive that only records what it is given. MakerOf hands the
 * queue a maker that leaves a pointer to the new archive in Made, and DayJob builds jobs that
 * store one day each. A test begins a run, submits jobs and then drains; drain returns the lines
 * for the log, and only after it does the test look at the archive's record, because the jobs run
 * apart from the caller.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "fakes/more/empty_archive.h"
#include "platform/archive_queue.h"

namespace tellaris {
namespace {

// An archive that keeps the order of what it was given; opening fails while openError is set.
class ListArchive : public test::EmptyArchive {
public:
    std::string name() const override { return "list"; }
    std::optional<std::string> open() override {
        ++opens;
        return openError.empty() ? std::nullopt : std::optional(openError);
    }
    std::optional<std::string> replaceDays(const std::vector<ArchiveDay>& days, std::int64_t) override {
        for (const ArchiveDay& d : days) given.push_back(d.day);
        return std::nullopt;
    }
    std::string openError;
    int opens = 0;
    std::vector<std::string> given;
};

// The archive the queue makes, seen by the test once the queue has drained.
struct Made {
    // The queue owns the archive, so this pointer is good only while the queue keeps it.
    ListArchive* archive = nullptr;
    std::string openError;
};

// The maker keeps a reference to made, so tests declare Made before the queue, which is then
// destroyed first.
CountArchiveMaker MakerOf(Made& made) {
    return [&made](const std::string& setting, const std::string&) -> std::unique_ptr<CountArchive> {
        if (setting == "bad") throw std::runtime_error("ARCHIVE bad names no archive");
        auto archive = std::make_unique<ListArchive>();
        // The text is copied when the archive is made; changing made.openError later affects only
        // an archive made after that.
        archive->openError = made.openError;
        made.archive = archive.get();
        return archive;
    };
}

CountArchiveJob DayJob(const std::string& day, std::vector<std::string> lines = {}) {
    // Day and lines are captured by value because the job runs after this function has returned.
    return [day, lines](CountArchive& archive) {
        ArchiveDay d;
        d.day = day;
        archive.replaceDays({d}, 0);
        return lines;
    };
}

TEST(BackgroundArchiveQueue, DoesTheJobsInTheirOrderApartFromTheCallerAndGivesTheirLinesOnce) {
    Made made;
    BackgroundArchiveQueue queue(MakerOf(made));
    ASSERT_TRUE(queue.begin("sqlite", "/p/"));
    // Only k = 20 and k = 40 return a line, so silent jobs must add nothing to what drain gives.
    for (int k = 1; k <= 50; ++k)
        queue.submit(DayJob(std::to_string(k), k % 20 == 0 ? std::vector<std::string>{"lost " + std::to_string(k)}
                                                           : std::vector<std::string>{}));
    EXPECT_EQ(queue.drain(), (std::vector<std::string>{"lost 20", "lost 40"}));
    EXPECT_EQ(queue.drain(), std::vector<std::string>{});
    ASSERT_NE(made.archive, nullptr);
    EXPECT_EQ(made.archive->opens, 1);
    ASSERT_EQ(made.archive->given.size(), 50u);
    for (int k = 1; k <= 50; ++k) EXPECT_EQ(made.archive->given[k - 1], std::to_string(k));
}

TEST(BackgroundArchiveQueue, AnArchiveThatCannotBeOpenedIsTriedOnceARunAndCountsWhatItMissed) {
    Made made;
    made.openError = "no answer";
    BackgroundArchiveQueue queue(MakerOf(made));
    ASSERT_TRUE(queue.begin("sqlite", "/p/"));
    for (int k = 1; k <= 4; ++k) queue.submit(DayJob(std::to_string(k)));
    // Job 1 meets the failed opening and gets the full message; jobs 2 to 4 are only counted,
    // which makes the 3.
    EXPECT_EQ(queue.drain(), (std::vector<std::string>{"The archive list could not be opened: no answer",
                                                       "The archive list: 3 later saves were not archived either"}));
    EXPECT_EQ(made.archive->opens, 1);
    // The next run tries again.
    made.openError.clear();
    // The first archive holds its own copy of the error, so this run can succeed only with a newly
    // made one.
    ASSERT_TRUE(queue.begin("sqlite", "/p/"));
    queue.submit(DayJob("5"));
    EXPECT_EQ(queue.drain(), std::vector<std::string>{});
    EXPECT_EQ(made.archive->given, std::vector<std::string>{"5"});
}

TEST(BackgroundArchiveQueue, NoArchiveTakesNothingAndABadSettingIsALine) {
    Made made;
    BackgroundArchiveQueue queue(MakerOf(made));
    EXPECT_FALSE(queue.begin("", "/p/"));
    // Atomic because a job that did run could do so on another thread.
    std::atomic<bool> ran{false};
    queue.submit([&](CountArchive&) {
        ran = true;
        return std::vector<std::string>{};
    });
    EXPECT_EQ(queue.drain(), std::vector<std::string>{});
    EXPECT_FALSE(ran);
    // The maker throws for this setting; begin turns that into false, and the exception's text
    // waits for drain without an archive name before it.
    EXPECT_FALSE(queue.begin("bad", "/p/"));
    EXPECT_EQ(queue.drain(), std::vector<std::string>{"ARCHIVE bad names no archive"});
}

TEST(BackgroundArchiveQueue, AJobThatThrowsIsALineAndTheNextJobsAreDone) {
    Made made;
    BackgroundArchiveQueue queue(MakerOf(made));
    ASSERT_TRUE(queue.begin("sqlite", "/p/"));
    queue.submit([](CountArchive&) -> std::vector<std::string> { throw std::runtime_error("disk full"); });
    queue.submit(DayJob("2"));
    EXPECT_EQ(queue.drain(), std::vector<std::string>{"The archive list: disk full"});
    // Submitted without another begin: a drain does not end the run, and the same archive receives
    // day 3 after day 2.
    queue.submit(DayJob("3"));
    EXPECT_EQ(queue.drain(), std::vector<std::string>{});
    EXPECT_EQ(made.archive->given, (std::vector<std::string>{"2", "3"}));
}

}  // namespace
}  // namespace tellaris
