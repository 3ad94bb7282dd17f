#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/file_io.h"
#include "datafiles/save_count_file.h"
#include "datafiles/save_text_file.h"
#include "datafiles/writer_reports.h"
#include "platform/save_batch.h"
#include "fakes/fake_platform.h"
#include "fakes/more/recording_file_system.h"
#include "report/session_log.h"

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
    EXPECT_EQ(files.calls, (Calls{"create b/x", "write b/x", "create d/x", "write d/x", "create d/y", "write d/y",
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
        FailureCase{"write a", {"create a", "write a", "drop a", "create b", "write b", "flush b", "place b", "flush names b"}, {"a"}},
        FailureCase{"flush", {"create a", "write a", "create b", "write b", "flush a b", "drop a", "drop b"}, {"a", "b"}},
        FailureCase{"place a", {"create a", "write a", "create b", "write b", "flush a b", "place a", "place b", "drop a", "flush names b"}, {"a"}},
        FailureCase{"flush names", {"create a", "write a", "create b", "write b", "flush a b", "place a", "place b", "flush names a b"}, {"a", "b"}}));

TEST(SaveOrder, APathAddedAgainDropsItsEarlierBytesFirst) {
    RecordingFileSystem files;
    SaveBatch batch(files);
    EXPECT_EQ(batch.add("a", "old"), std::nullopt);
    EXPECT_EQ(batch.add("a", "new"), std::nullopt);
    EXPECT_TRUE(batch.commit().empty());
    EXPECT_EQ(files.calls, (Calls{"create a", "write a", "drop a", "create a", "write a", "flush a", "place a", "flush names a"}));
}

TEST(SaveOrder, ABatchNeverCommittedLeavesNothing) {
    RecordingFileSystem files;
    {
        SaveBatch batch(files);
        EXPECT_EQ(batch.add("a", "bytes"), std::nullopt);
    }
    EXPECT_EQ(files.calls, (Calls{"create a", "write a", "drop a"}));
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
    EXPECT_EQ(files.calls, (Calls{"create b/x", "write b/x", "create d/x", "write d/x", "flush b/x d/x", "drop b/x", "drop d/x"}));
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

}  // namespace
}  // namespace tellaris::test
