#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "fakes/more/case_name.h"
#include "datafiles/count_fixtures.h"
#include "datafiles/save_count_file.h"
#include "datafiles/save_text_file.h"
#include "session/writer_reports.h"
#include "platform/held_saves.h"
#include "platform/save_batch.h"
#include "fakes/fake_platform.h"
#include "fakes/more/recording_file_system.h"
#include "report/session_log.h"
#include "session/session_steps.h"

namespace tellaris::test {
namespace {

using Calls = std::vector<std::string>;

TEST(SaveOrder, AFileIsFlushedBeforeItsNameShowsItAndTheNameIsFlushedAfter) {
    RecordingFileSystem files;
    EXPECT_EQ(ReplaceFile(files, "d/a", "bytes"), std::nullopt);
    EXPECT_EQ(files.calls, (Calls{"create d/a", "write d/a", "flush d/a", "place d/a", "flush names d/a"}));
}

TEST(SaveOrder, OneFlushServesTheWholeBatchBeforeAnyFileIsPlaced) {
    RecordingFileSystem files;
    SaveBatch batch(files);
    for (const char* path : {"b/x", "d/x", "d/y"}) EXPECT_EQ(batch.add(path, "bytes"), std::nullopt);
    EXPECT_TRUE(batch.commit().empty());
    EXPECT_EQ(files.calls,
              (Calls{"create b/x", "write b/x", "create d/x", "write d/x", "create d/y", "write d/y",
                     "flush b/x d/x d/y", "place b/x", "place d/x", "place d/y", "flush names b/x d/x d/y"}));
}

struct FailureCase {
    const char* failAt;
    Calls calls;
    std::vector<std::string> failed;  // in the order commit or add reports them
};

class SaveOrderFailure : public ::testing::TestWithParam<FailureCase> {};

// A file is placed only after a flush that succeeded; a file that fails on the way is dropped, and the
// others go on.
TEST_P(SaveOrderFailure, NothingUnflushedReplacesAFile) {
    const FailureCase& c = GetParam();
    RecordingFileSystem files;
    files.failAt = c.failAt;
    std::vector<std::string> failed;
    {
        SaveBatch batch(files);
        for (const char* path : {"a", "b"}) {
            if (batch.add(path, "bytes")) failed.push_back(path);
        }
        for (const SaveFailure& f : batch.commit()) {
            EXPECT_EQ(f.error, files.error);
            failed.push_back(f.path);
        }
    }
    EXPECT_EQ(files.calls, c.calls);
    EXPECT_EQ(failed, c.failed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveOrderFailure,
    ::testing::Values(
        FailureCase{"create a", {"create a", "create b", "write b", "flush b", "place b", "flush names b"}, {"a"}},
        FailureCase{"write a",
                    {"create a", "write a", "drop a", "create b", "write b", "flush b", "place b", "flush names b"},
                    {"a"}},
        FailureCase{
            "flush", {"create a", "write a", "create b", "write b", "flush a b", "drop a", "drop b"}, {"a", "b"}},
        FailureCase{"place a",
                    {"create a", "write a", "create b", "write b", "flush a b", "place a", "place b", "drop a",
                     "flush names b"},
                    {"a"}},
        FailureCase{
            "flush names",
            {"create a", "write a", "create b", "write b", "flush a b", "place a", "place b", "flush names a b"},
            {"a", "b"}}),
    test::NamedBy([](const FailureCase& c) { return std::string(c.failAt); }));

TEST(SaveOrder, APathAddedAgainDropsItsEarlierBytesFirst) {
    RecordingFileSystem files;
    SaveBatch batch(files);
    EXPECT_EQ(batch.add("a", "old"), std::nullopt);
    EXPECT_EQ(batch.add("a", "new"), std::nullopt);
    EXPECT_TRUE(batch.commit().empty());
    EXPECT_EQ(files.calls,
              (Calls{"create a", "write a", "drop a", "create a", "write a", "flush a", "place a", "flush names a"}));
}

TEST(SaveOrder, ABatchNeverCommittedLeavesNothing) {
    RecordingFileSystem files;
    {
        SaveBatch batch(files);
        EXPECT_EQ(batch.add("a", "bytes"), std::nullopt);
    }
    EXPECT_EQ(files.calls, (Calls{"create a", "write a", "drop a"}));
}

// Held files open nothing until commit; a path held again is saved once, with its newer bytes placed
// after the others, and its outcome counts for each time it was held.
TEST(SaveOrder, HeldFilesAreMadeOnlyAtCommitAndAPathHeldTwiceIsSavedOnce) {
    RecordingFileSystem files;
    files.failAt = "place a";
    HeldSaves held;
    held.add("a", std::make_shared<const std::string>("old"));
    const auto shared = std::make_shared<const std::string>("shared");
    held.add("b", shared);
    held.add("c", shared);
    held.add("a", std::make_shared<const std::string>("new"));
    EXPECT_TRUE(files.calls.empty());
    EXPECT_TRUE(held.holds("a"));
    EXPECT_FALSE(held.holds("d"));
    EXPECT_EQ(held.heldBytes(), std::string("shared").size() + std::string("new").size());
    std::vector<std::string> failed;
    for (const SaveFailure& f : held.commit(files)) {
        EXPECT_EQ(f.error, files.error);
        failed.push_back(f.path);
    }
    EXPECT_EQ(failed, (std::vector<std::string>{"a", "a"}));
    EXPECT_EQ(files.calls, (Calls{"create b", "write b", "create c", "write c", "create a", "write a", "flush b c a",
                                  "place b", "place c", "place a", "drop a", "flush names b c"}));
    EXPECT_FALSE(held.holds("a")) << "a commit empties the batch";
}

TEST(SaveOrder, TextFilesShareOneFlush) {
    RecordingFileSystem files;
    files.failAt = "flush";
    const std::vector<SaveOutcome> outcomes = SaveTextFiles(files, {"b/x", "", "d/x"}, "text");
    ASSERT_EQ(outcomes.size(), 3u);
    for (const SaveOutcome& o : outcomes) EXPECT_FALSE(o.saved);
    EXPECT_EQ(outcomes[0].error, files.error);
    EXPECT_EQ(outcomes[1].error, "");  // an empty path is not saved, and there is nothing to log
    EXPECT_EQ(outcomes[2].error, files.error);
    EXPECT_EQ(files.calls,
              (Calls{"create b/x", "write b/x", "create d/x", "write d/x", "flush b/x d/x", "drop b/x", "drop d/x"}));
}

// Both copies of a count file share one flush; each failure is logged once the writer is done, so no
// file is open while the stamped line lets events run.
TEST(SaveOrder, CountFileCopiesShareOneFlushAndTheirFailuresAreLoggedAfterIt) {
    TestContext t;
    RecordingFileSystem files;
    t.ctx.platform.files = &files;
    t.ctx.settings.DATAPATH = "d/";
    t.ctx.settings.BACKUPDATAPATH = "b/";
    Location loc;
    loc.LOCATIONCODE = "007";
    files.failAt = "flush";
    WriterResult result;
    const SavedCopies saved = SaveCountFile(WriterSetupOf(t.ctx), loc, "DF120508.007", "text", true, result);
    EXPECT_FALSE(saved.any());
    EXPECT_TRUE(result.saveFailed);
    ReportWriterResult(t.ctx, 1, result);
    const std::string log = "append " + LogFilePath(t.ctx);
    EXPECT_EQ(files.calls, (Calls{"create b/007/DF120508.007", "write b/007/DF120508.007", "create d/DF120508.007",
                                  "write d/DF120508.007", "flush b/007/DF120508.007 d/DF120508.007",
                                  "drop b/007/DF120508.007", "drop d/DF120508.007", log, log}));
    EXPECT_EQ(t.events.count, 2);
}

// A memory download step of three days on the recording file system, with both copies of each file.
class StepBatchTest : public CountFileTest {
protected:
    StepBatchTest() {
        ctx().platform.files = &files;
        ctx().platform.saves = &saves;
        ctx().list.addRow("Hall");
        loc().CSVFILE = "1";
        // Days of no counts, watched every day: each day's zero-count line lets events run, and no file
        // may be open then.
        MemoryImage image(8192);
        for (int day = 1; day <= 3; ++day) {
            image.put(101 + 1600 * (day - 1), DayRecord(FullDay(12, 5, day), [](int, int) { return 0; }));
        }
        setMemory(image.bytes, 101);
        loc().CHECKDAYS = "1111111";
        loc().COLUMN1 = 1;
        t.events.hook = [&] { files.calls.push_back("events"); };
    }

    // The copies of the three days, backup then data, in the order of the days.
    std::vector<std::string> copies(const std::string& kind) const {
        std::vector<std::string> paths;
        for (const char* day : {"01", "02", "03"}) {
            const std::string name = kind + "1205" + day + ".007";
            paths.push_back(backupFolder() + name);
            paths.push_back(dataFolder() + name);
        }
        return paths;
    }

    // The file system's calls apart from the events between them.
    Calls fileCalls() const {
        Calls calls;
        for (const std::string& call : files.calls) {
            if (call != "events") calls.push_back(call);
        }
        return calls;
    }

    // No events from the first file made until every file is placed or dropped.
    void expectNoEventsWhileFilesAreOpen() const {
        std::size_t first = files.calls.size(), last = 0;
        for (std::size_t i = 0; i < files.calls.size(); ++i) {
            const std::string& call = files.calls[i];
            if (call.rfind("create ", 0) == 0) first = std::min(first, i);
            if (call.rfind("place ", 0) == 0 || call.rfind("drop ", 0) == 0 || call.rfind("flush", 0) == 0) last = i;
        }
        for (std::size_t i = first; i < last; ++i) EXPECT_NE(files.calls[i], "events") << i;
    }

    std::string log() { return files.appended[LogFilePath(ctx())]; }

    RecordingFileSystem files;
    InlineSaveQueue saves{files};
};

// What one step saves: each copy made and written, one flush for them all, each placed, one flush of
// the names.
Calls StepCalls(const std::vector<std::string>& paths) {
    Calls calls;
    std::string all;
    for (const std::string& p : paths) {
        calls.push_back("create " + p);
        calls.push_back("write " + p);
        all += " " + p;
    }
    calls.push_back("flush" + all);
    for (const std::string& p : paths) calls.push_back("place " + p);
    calls.push_back("flush names" + all);
    return calls;
}

TEST_F(StepBatchTest, EachMemoryStepFlushesOnceForItsFilesAndOnceForTheirNames) {
    loc().MAFILE = "1";
    StepDayFilesFromMemory(ctx(), 1);
    EXPECT_EQ(ses().step, Step::MaFilesFromMemory);
    EXPECT_EQ(fileCalls(), StepCalls(copies("DF")));
    EXPECT_GE(t.events.count, 3) << "the zero-count lines of the days let events run";
    expectNoEventsWhileFilesAreOpen();

    files.calls.clear();
    StepMaFilesFromMemory(ctx(), 1);
    EXPECT_EQ(ses().step, Step::Succeeded);
    EXPECT_EQ(fileCalls(), StepCalls(copies("MA")));
    EXPECT_EQ(log(), "");
}

struct StepFailureCase {
    const char* what;
    std::string failAt;             // "place" fails the placing of the one copy lost
    std::vector<std::size_t> lost;  // the copies not saved, by their place in copies("DF")
    friend void PrintTo(const StepFailureCase& c, std::ostream* os) { *os << c.what; }
};

class StepBatchFailure : public StepBatchTest, public ::testing::WithParamInterface<StepFailureCase> {};

// Every copy not saved has its SaveError line, in the order of the files, and the session ends through
// the failed-session step with its lines, as when each day was saved on its own.
TEST_P(StepBatchFailure, ALostCopyFailsTheSessionWithTheSameLines) {
    const StepFailureCase& c = GetParam();
    const std::vector<std::string> paths = copies("DF");
    files.failAt = c.failAt == "place" ? "place " + paths[c.lost.front()] : c.failAt;
    ctx().run.Round = 2;
    loc().MAFILE = "0";
    StepDayFilesFromMemory(ctx(), 1);

    EXPECT_EQ(ses().step, Step::Failed);
    EXPECT_EQ(ses().failure.reason, ReasonOf(ReasonKind::SaveFiles));
    EXPECT_EQ(ctx().list.text(1, Column::DF), "3");
    expectNoEventsWhileFilesAreOpen();
    const std::string text = log();
    std::size_t at = 0;
    for (const std::size_t k : c.lost) {
        at = text.find("   " + paths[k] + " SaveError: " + files.error + "\r\n", at);
        ASSERT_NE(at, std::string::npos) << paths[k] << "\n" << text;
    }
    std::size_t lines = 0;
    for (std::size_t p = text.find(" SaveError: "); p != std::string::npos; p = text.find(" SaveError: ", p + 1))
        ++lines;
    EXPECT_EQ(lines, c.lost.size()) << text;
    EXPECT_NE(text.find("   Hall - 007 Saving files failed! (2)\r\n", at), std::string::npos) << text;
    EXPECT_NE(analysis().AnalyseText.find(" Hall - 007 Saving files failed! \r\n"), std::string::npos)
        << analysis().AnalyseText;
}

INSTANTIATE_TEST_SUITE_P(Cases, StepBatchFailure,
                         ::testing::Values(StepFailureCase{"the flush of the files", "flush", {0, 1, 2, 3, 4, 5}},
                                           StepFailureCase{"the data copy of the second day", "place", {3}},
                                           StepFailureCase{
                                               "the flush of the names", "flush names", {0, 1, 2, 3, 4, 5}}),
                         test::NamedBy([](const StepFailureCase& c) { return std::string(c.what); }));

}  // namespace
}  // namespace tellaris::test
