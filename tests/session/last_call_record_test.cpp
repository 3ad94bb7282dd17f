#include <gtest/gtest.h>

#include <algorithm>

#include "datafiles/last_calls.h"
#include "platform/background_save_queue.h"
#include "session_fixture.h"

namespace tellaris::test {
namespace {

// Saves count files at once and holds every record of the last calls until the queue is drained, as a
// busy save thread would: a record can still be on its way when the run reads or ends.
class RecordsHeldBack : public SaveQueue {
public:
    explicit RecordsHeldBack(FileSystem& files) : files_(files) {}
    std::shared_ptr<const SaveTicket> submit(HeldSaves held) override {
        auto ticket = std::make_shared<SaveTicket>(held.addedPaths());
        const auto paths = held.addedPaths();
        if (std::any_of(paths.begin(), paths.end(),
                        [](const std::string& p) { return p.find("/LastCalls/") != std::string::npos; })) {
            held_.push_back({std::move(held), ticket});
        } else {
            SaveInto(held, files_, *ticket);
        }
        return ticket;
    }
    void drain() override {
        for (Batch& b : held_) SaveInto(b.held, files_, *b.ticket);
        held_.clear();
    }
    bool holding() const { return !held_.empty(); }

private:
    struct Batch {
        HeldSaves held;
        std::shared_ptr<SaveTicket> ticket;
    };
    FileSystem& files_;
    std::vector<Batch> held_;
};

class LastCallRecordTest : public SessionTest {
protected:
    std::string path(int row) { return LastCallsPath(t.home.folder(), location(row).LOCATIONCODE); }
    LastCalls record(int row) {
        const LastCallsRead read = ReadLastCalls(RealFiles(), path(row));
        EXPECT_TRUE(read.record) << read.problem;
        return read.record.value_or(LastCalls{});
    }
};

TEST_F(LastCallRecordTest, EachSessionEndRecordsItsAttemptAndWhatTheMemoryHeld) {
    StoreDays(addLocation("North"), {DayRecord(26, 12, 15, 0, 0, 23, 59, 60), DayRecord(26, 12, 17, 0, 0, 23, 59, 60),
                                     DayRecord(26, 12, 18, 0, 0, 10, 0, 60)});
    addLocation("Empty");  // no day in its memory: "Saving DF files failed" in both rounds
    addLocation("Away").acceptsConnections = false;
    run();

    const LastCalls north = record(1);
    EXPECT_TRUE(north.attemptOk);
    EXPECT_EQ(RecordTimeText(north.attemptAt).substr(0, 10), "2026-12-18");
    ASSERT_TRUE(north.successAt);
    ASSERT_TRUE(north.memory && north.memory->oldest);
    EXPECT_EQ(LastCallsBytes(north).substr(LastCallsBytes(north).find("oldest")),
              "oldest 2026-12-15\nnewest 2026-12-18\n");

    const LastCalls empty = record(2);
    EXPECT_FALSE(empty.attemptOk);
    EXPECT_EQ(empty.reason, ReasonOf(ReasonKind::SaveDayFiles));
    EXPECT_FALSE(empty.successAt);
    ASSERT_TRUE(empty.memory);
    EXPECT_FALSE(empty.memory->oldest);

    const LastCalls away = record(3);
    EXPECT_FALSE(away.attemptOk);
    EXPECT_EQ(away.reason, ReasonOf(ReasonKind::Connect));
    EXPECT_FALSE(away.memory);
}

// The records' folder is made once as the run starts, not on the run's thread at each session's end;
// where it cannot be made, each record's save says so, and the counts are saved as ever.
TEST_F(LastCallRecordTest, TheRecordsFolderIsMadeOnceForTheRun) {
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails);
        SessionHarness h;
        const std::string folder = LastCallsFolder(h.t.home.folder());
        if (fails) h.t.files.failing["make folder " + folder] = "Permission denied";
        for (const char* name : {"North", "South", "Away"}) {
            StoreDays(h.addLocation(name),
                      {DayRecord(26, 12, 17, 0, 0, 23, 59, 60), DayRecord(26, 12, 18, 0, 0, 10, 0, 60)});
        }
        h.logger(3).acceptsConnections = false;  // a failing call also ends in a record, in every round
        h.run();
        EXPECT_EQ(std::count(h.t.files.looks.begin(), h.t.files.looks.end(), "make folder " + folder), 1);
        EXPECT_EQ(h.column(1, Column::TotalOK), "OK");
        std::vector<std::string> lost;
        for (int row = 1; row <= 3; ++row) {
            const std::string path = LastCallsPath(h.t.home.folder(), h.location(row).LOCATIONCODE);
            EXPECT_EQ(RealFiles().read(path, 1024).read(), !fails) << path;
            if (fails) {
                lost.push_back(h.location(row).NAME + " - " + h.location(row).LOCATIONCODE +
                               " the record of the last calls " + path +
                               " could not be saved: No such file or directory");
            }
        }
        std::vector<std::string> reported = h.ctx.report.LostWrites;
        std::sort(reported.begin(), reported.end());
        std::sort(lost.begin(), lost.end());
        EXPECT_EQ(reported, lost);
    }
}

TEST_F(LastCallRecordTest, ACallThatFailsBeforeTheDownloadKeepsTheLastSuccessAndTheMemoryDays) {
    StoreDays(addLocation("North"), {DayRecord(26, 12, 16, 0, 0, 23, 59, 60), DayRecord(26, 12, 18, 0, 0, 10, 0, 60)});
    run();
    const LastCalls first = record(1);
    logger(1).acceptsConnections = false;
    // The hour between the runs sets the two attempt times apart, while successAt must stay that
    // of the first run.
    t.clock.advance(3600);
    run();
    const LastCalls second = record(1);
    EXPECT_FALSE(second.attemptOk);
    EXPECT_NE(RecordTimeText(second.attemptAt), RecordTimeText(first.attemptAt));
    EXPECT_EQ(RecordTimeText(*second.successAt), RecordTimeText(*first.successAt));
    EXPECT_EQ(LastCallsBytes(second).substr(LastCallsBytes(second).find("download")),
              LastCallsBytes(first).substr(LastCallsBytes(first).find("download")));
}

TEST_F(LastCallRecordTest, ADamagedRecordIsReplacedAndARecordThatCannotBeSavedIsALogLine) {
    StoreDays(addLocation("North"), {DayRecord(26, 12, 17, 0, 0, 23, 59, 60), DayRecord(26, 12, 18, 0, 0, 10, 0, 60)});
    StoreDays(addLocation("South"), {DayRecord(26, 12, 17, 0, 0, 23, 59, 60), DayRecord(26, 12, 18, 0, 0, 10, 0, 60)});
    t.home.write("LastCalls/calls.101", std::string("attempt \x01\x02 garbage", 19));
    std::filesystem::create_directories(path(2));  // a folder where the record belongs
    run();
    EXPECT_TRUE(record(1).attemptOk);
    EXPECT_EQ(column(1, Column::TotalOK), "OK");
    EXPECT_EQ(column(2, Column::TotalOK), "OK");
    const std::string lost =
        "South - 102 the record of the last calls " + path(2) + " could not be saved: Is a directory";
    EXPECT_EQ(logCount(lost), 1) << log();
    // The A switch keeps the message silent; an unattended front end still learns of it.
    EXPECT_EQ(ctx.report.LostWrites, std::vector<std::string>{lost});
}

// The error exit takes its location's outcome as every other end does: the record says why the run
// ended there, and it (or the line that it could not be saved) stands before the run's last line.
TEST_F(LastCallRecordTest, TheErrorExitRecordsItsLocationBeforeTheRunsLastLine) {
    for (const bool folderInItsPlace : {false, true}) {
        SCOPED_TRACE(folderInItsPlace);
        SessionHarness h;
        StoreDays(h.addLocation("North"),
                  {DayRecord(26, 12, 17, 0, 0, 23, 59, 60), DayRecord(26, 12, 18, 0, 0, 10, 0, 60)});
        h.addLocation("Broken").connectFault = "socket gone";
        const std::string broken = LastCallsPath(h.t.home.folder(), h.location(2).LOCATIONCODE);
        if (folderInItsPlace) std::filesystem::create_directories(broken);
        h.run();

        const std::string text = h.log();
        const std::size_t lastLine = text.rfind("Session closed with errors!");
        ASSERT_NE(lastLine, std::string::npos) << text;
        const std::string closing = "Session closed with errors!\r\n\r\nTotal access time: ";
        EXPECT_EQ(text.substr(lastLine, closing.size()), closing) << text;
        EXPECT_EQ(text.size(), lastLine + closing.size() + std::string("00:00:00:000\r\n\r\n\r\n").size()) << text;
        const std::string lost = "Broken - 102 the record of the last calls " + broken + " could not be saved: ";
        if (folderInItsPlace) {
            EXPECT_LT(text.rfind(lost), lastLine) << text;
            continue;
        }
        EXPECT_EQ(text.find(lost), std::string::npos) << text;
        const LastCallsRead read = ReadLastCalls(RealFiles(), broken);
        ASSERT_TRUE(read.record) << read.problem;
        EXPECT_FALSE(read.record->attemptOk);
        EXPECT_EQ(read.record->reason, UnforeseenReason("socket gone"));
    }
}

TEST_F(LastCallRecordTest, RecordsSavedOnTheSaveThreadAreOnDiskAndTheirFailuresLoggedBeforeTheRunEnds) {
    BackgroundSaveQueue saves{t.files, [] {}};
    ctx.platform.saves = &saves;
    StoreDays(addLocation("North"), {DayRecord(26, 12, 17, 0, 0, 23, 59, 60), DayRecord(26, 12, 18, 0, 0, 10, 0, 60)});
    addLocation("Away").acceptsConnections = false;
    std::filesystem::create_directories(path(2));
    run();
    EXPECT_TRUE(record(1).attemptOk);
    const std::string failed =
        "Away - 102 the record of the last calls " + path(2) + " could not be saved: Is a directory";
    EXPECT_EQ(logCount(failed), 1) << log();
    EXPECT_LT(log().rfind(failed), log().rfind("Session closed!"));

    // The next run builds on this one's records, all of them on disk by its end.
    std::filesystem::remove(path(2));
    logger(1).acceptsConnections = false;
    t.clock.advance(3600);
    run();
    EXPECT_FALSE(record(1).attemptOk);
    EXPECT_TRUE(record(1).successAt);
    EXPECT_EQ(record(2).reason, ReasonOf(ReasonKind::Connect));
    ctx.platform.saves = &t.saves;
}

// A location called again in the same run while its first record is still being saved builds on that
// record, not on the older one on disk: the memory its first session downloaded is kept.
TEST_F(LastCallRecordTest, ASecondSessionBuildsOnTheRecordStillBeingSaved) {
    RecordsHeldBack saves{t.files};
    ctx.platform.saves = &saves;
    ctx.settings.REDIAL = 2;
    addLocation("Empty");  // downloads a memory without a day, then fails: called again in round 2
    t.events.hook = [&] {
        sockets.pump();
        if (saves.holding()) logger(1).acceptsConnections = false;
    };
    run();
    const LastCalls r = record(1);
    EXPECT_EQ(r.reason, ReasonOf(ReasonKind::Connect));
    EXPECT_TRUE(r.memory) << LastCallsBytes(r);
    ctx.platform.saves = &t.saves;
}

// The error exit ends the session it was in and waits for that session's record before the run is over.
TEST_F(LastCallRecordTest, TheErrorExitWaitsForTheRecordOfTheSessionItEnds) {
    RecordsHeldBack saves{t.files};
    ctx.platform.saves = &saves;
    addLocation("Broken").connectFault = "socket gone";
    run();
    EXPECT_EQ(column(1, Column::TotalOK), "FAILED");
    EXPECT_FALSE(saves.holding());
    EXPECT_FALSE(record(1).attemptOk);
    ctx.platform.saves = &t.saves;
}

}  // namespace
}  // namespace tellaris::test
