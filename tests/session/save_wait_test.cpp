#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/list_cell.h"
#include "session/idle_wait.h"
#include "session/row_state.h"
#include "session/run.h"
#include "session/run_loop.h"
#include "session_fixture.h"

namespace tellaris::test {
namespace {

namespace fs = std::filesystem;

// Holds back the first batch handed over until the test lets it be saved (or the run drains the queue);
// every later batch is saved at once.
class HeldBackSaves : public SaveQueue {
public:
    explicit HeldBackSaves(FileSystem& files) : files_(files) {}
    std::shared_ptr<const SaveTicket> submit(HeldSaves held) override {
        auto ticket = std::make_shared<SaveTicket>(held.addedPaths());
        if (submitted++ > 0) {
            SaveInto(held, files_, *ticket);
        } else {
            first = {std::move(held), ticket};
        }
        return ticket;
    }
    void drain() override {
        ++drains;
        saveFirst();
    }
    bool holding() const { return first.ticket && !first.ticket->done(); }
    void saveFirst() {
        if (holding()) SaveInto(first.held, files_, *first.ticket);
    }

    struct Batch {
        HeldSaves held;
        std::shared_ptr<SaveTicket> ticket;
    };
    Batch first;
    int submitted = 0;
    int drains = 0;

private:
    FileSystem& files_;
};

class SaveWaitTest : public SessionTest {
protected:
    SaveWaitTest() {
        ctx.platform.saves = &saves;
        for (const char* name : {"North", "South"}) {
            StoreDays(addLocation(name),
                      {DayRecord(26, 12, 17, 0, 0, 23, 59, 60), DayRecord(26, 12, 18, 0, 0, 10, 0, 60)});
            location(ctx.table.LocationCount).MAFILE = "1";
        }
    }
    std::string backupFile(const std::string& name, const std::string& code) const {
        return ctx.settings.BACKUPDATAPATH + code + "/" + name + "." + code;
    }
    HeldBackSaves saves{t.files};
};

TEST_F(SaveWaitTest, AStepWaitsForItsFilesWhileTheOtherSessionsGoOn) {
    int visitsWhileSaving = 0;
    bool southEndedFirst = false;
    t.events.hook = [&] {
        sockets.pump();
        if (!saves.holding()) return;
        EXPECT_EQ(session(1).step, Step::DayFilesFromMemory);
        EXPECT_EQ(column(1, Column::DF), "1") << "the day was written; only its saving waits";
        ++visitsWhileSaving;
        if (session(2).outcome == Outcome::Ok) {
            southEndedFirst = true;
            saves.saveFirst();
        }
    };
    run();

    EXPECT_TRUE(southEndedFirst);
    EXPECT_GT(visitsWhileSaving, 3);
    for (int row : {1, 2}) {
        EXPECT_EQ(column(row, Column::TotalOK), "OK") << row;
        EXPECT_EQ(column(row, Column::MA), "1") << row;
    }
    EXPECT_TRUE(fs::exists(backupFile("DF261217", "101")));
    EXPECT_TRUE(fs::exists(backupFile("MA261217", "101")));
    EXPECT_EQ(logCount("SaveError"), 0) << log();
}

// Stop while a step's files are being saved: the run's end waits for them, and the next run writes the
// files of its own download rather than taking the old batch's outcome.
TEST_F(SaveWaitTest, ARunStoppedWhileFilesAreSavedKeepsThemAndTheNextRunSavesItsOwn) {
    t.events.hook = [&] {
        sockets.pump();
        if (saves.holding() && !ctx.run.StopRequested) PressStartStop(ctx);
    };
    run();
    EXPECT_EQ(saves.drains, 1);
    EXPECT_TRUE(fs::exists(backupFile("DF261217", "101")));
    EXPECT_FALSE(ctx.run.Running);

    fs::remove(backupFile("DF261217", "101"));
    t.events.hook = [&] { sockets.pump(); };
    StartConnect(ctx);
    EXPECT_EQ(column(1, Column::TotalOK), "OK");
    EXPECT_TRUE(fs::exists(backupFile("DF261217", "101")));
}

// However the run ends while a step's files are being saved, or once their loss has failed the session
// but before it is finished, their outcome is taken before the log's last line: every file lost has its
// SaveError line, and the session fails.
TEST(SaveWait, EveryWayOfEndingReportsTheFilesBeingSaved) {
    enum class End { Stop, Close, ErrorExit, StopOnceFailed };
    for (const End end : {End::Stop, End::Close, End::ErrorExit, End::StopOnceFailed}) {
        SCOPED_TRACE(static_cast<int>(end));
        SessionHarness h;
        HeldBackSaves held(h.t.files);
        h.ctx.platform.saves = &held;
        StoreDays(h.addLocation("North"),
                  {DayRecord(26, 12, 17, 0, 0, 23, 59, 60), DayRecord(26, 12, 18, 0, 0, 10, 0, 60)});
        const std::string backup = h.ctx.settings.BACKUPDATAPATH + "101";
        fs::remove_all(backup);
        WriteFile(backup, "not a folder");
        h.t.events.hook = [&] {
            h.sockets.pump();
            if (h.ctx.run.StopRequested) return;
            if (end == End::StopOnceFailed) {
                held.saveFirst();
                if (h.session(1).step == Step::Failed) PressStartStop(h.ctx);
                return;
            }
            if (!held.holding()) return;
            if (end == End::ErrorExit) throw std::runtime_error("a fault of the run");
            PressStartStop(h.ctx);
            // The window's Close stops the run as Stop does, and ends every round after it.
            if (end == End::Close) h.ctx.run.Round = 255;
        };
        h.run();

        EXPECT_FALSE(h.ctx.run.Running);
        const std::string text = h.log();
        const std::string lost = backup + "/DF261217.101 SaveError: Not a directory\r\n";
        ASSERT_NE(text.find(lost), std::string::npos) << text;
        EXPECT_EQ(h.logCount(" SaveError: "), 1) << text;
        EXPECT_LT(text.find(lost), text.find("Session closed")) << text;
        EXPECT_EQ(RowStateOf(h.session(1), false), RowState::Failed);
        EXPECT_NE(h.column(1, Column::TotalOK), "OK");
        EXPECT_FALSE(h.ctx.run.NoFailure);
    }
}

TEST(SaveWait, ASessionWaitsForNoTimeWhileItsFilesAreSavedAndIsDueOnceTheyAre) {
    const double now = 500;
    tellaris::Run run;
    LocationSession& ses = run.session(1);
    ses.Active = true;
    ses.step = Step::DayFilesFromMemory;
    ses.Deadline = now - 1;  // long passed: a step that saves looks at no deadline
    auto ticket = std::make_shared<SaveTicket>();
    ses.saving = ticket;
    EXPECT_DOUBLE_EQ(IdleUntil(run, 2, now), now + MaxIdleSeconds);
    ticket->finish({});
    EXPECT_DOUBLE_EQ(IdleUntil(run, 2, now), now);
}

// Without pauses, files saved while events run after the session's visit (which takes the save thread's
// wake-up) must not leave the run asleep until its idle limit.
TEST(SaveWait, FilesSavedAfterTheVisitAreTakenWithoutAnIdleSleep) {
    SessionHarness h;
    HeldBackSaves saves(h.t.files);
    h.ctx.platform.saves = &saves;
    StoreDays(h.addLocation("North"),
              {DayRecord(26, 12, 17, 0, 0, 23, 59, 60), DayRecord(26, 12, 18, 0, 0, 10, 0, 60)});
    h.ctx.settings.STEPPAUSE = 0;
    FakeEventPump& events = h.t.events;
    events.clock = &h.t.clock;
    std::size_t waitsSeen = 0;
    std::optional<double> savedAt;
    std::size_t waitsBeforeSave = 0;
    events.hook = [&] {
        h.sockets.pump();
        const bool inWait = events.waits.size() != waitsSeen;
        waitsSeen = events.waits.size();
        if (inWait || !saves.holding() || h.session(1).step != Step::DayFilesFromMemory) return;
        saves.saveFirst();
        savedAt = h.t.clock.runSeconds();
        waitsBeforeSave = events.waits.size();
    };
    h.run();
    ASSERT_TRUE(savedAt);
    ASSERT_GT(events.waits.size(), waitsBeforeSave);
    EXPECT_DOUBLE_EQ(events.waits[waitsBeforeSave], *savedAt);
    EXPECT_EQ(h.column(1, Column::TotalOK), "OK");
}

}  // namespace
}  // namespace tellaris::test
