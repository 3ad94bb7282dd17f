#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "core/list_cell.h"
#include "session/idle_wait.h"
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
    std::shared_ptr<const SaveTicket> submit(HeldSaves held, FileSystem& files) override {
        auto ticket = std::make_shared<SaveTicket>();
        if (submitted++ > 0) {
            ticket->finish(held.commit(files));
        } else {
            first = {std::move(held), &files, ticket};
        }
        return ticket;
    }
    void drain() override {
        ++drains;
        saveFirst();
    }
    bool holding() const { return first.ticket && !first.ticket->done(); }
    void saveFirst() {
        if (holding()) first.ticket->finish(first.held.commit(*first.files));
    }

    struct Batch {
        HeldSaves held;
        FileSystem* files = nullptr;
        std::shared_ptr<SaveTicket> ticket;
    };
    Batch first;
    int submitted = 0;
    int drains = 0;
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
    HeldBackSaves saves;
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

TEST(SaveWait, ASessionWhoseFilesAreBeingSavedSetsNoTimeToWakeAt) {
    const double now = 500;
    tellaris::Run run;
    LocationSession& ses = run.session(1);
    ses.Active = true;
    ses.step = Step::DayFilesFromMemory;
    ses.Deadline = now - 1;  // long passed: a step that saves looks at no deadline
    ses.saving = std::make_shared<SaveTicket>();
    EXPECT_DOUBLE_EQ(IdleUntil(run, 2, now), now + MaxIdleSeconds);
}

}  // namespace
}  // namespace tellaris::test
