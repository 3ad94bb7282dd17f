#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <set>

#include "datafiles/count_fixtures.h"
#include "datafiles/count_writers.h"
#include "datafiles/save_text_file.h"
#include "session/session_steps.h"

namespace tellaris::test {
namespace {

namespace fs = std::filesystem;

class SavingTest : public CountFileTest {
protected:
    // Puts one record at position 101 of an otherwise unused image and hands setMemory the same
    // position, so the next memory writer finds this day first. Both numbers must agree.
    void setRecordOf(int year, int month, int day) {
        setMemory(MemoryImage(4096).put(101, DayRecord(FullDay(year, month, day), ExampleCounter)).bytes, 101);
    }
    // Counts occurrences of part, not lines. The search resumes one character after each hit, so
    // overlapping hits count too: "aa" is found twice in "aaa".
    int countLines(const std::string& text, const std::string& part) {
        int n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
    // Passes a list of one path, so the front outcome is the one for that path.
    SaveOutcome save(const std::string& path, const std::string& text) {
        return SaveTextFiles(*ctx().platform.files, {path}, text).front();
    }
};

// What stands on disk before the writer comes: nothing, the whole day (other counts), the first two of its
// intervals (a part day saved with TODAY "1"), or one interval more than the record.
enum class OnDisk { Nothing, Whole, Part, More };

std::string FileOnDisk(const std::string& golden, OnDisk kind) {
    std::string text = golden;
    switch (kind) {
        case OnDisk::Nothing: return "";
        case OnDisk::Whole: std::replace(text.begin(), text.end(), '5', '6'); return text;
        case OnDisk::Part: {
            // The DF head is seven lines; the MA file has none.
            std::size_t at = 0;
            for (int line = 0; line < (golden[0] == '"' ? 9 : 2); ++line) at = golden.find('\n', at) + 1;
            return golden.substr(0, at);
        }
        case OnDisk::More: return golden + "\"00:00\",0,0,0,0\r\n";
    }
    return text;
}

TEST_F(SavingTest, DfFilesGoToTheDataFolderOnlyWithCsvFileOne) {
    setRecordOf(12, 5, 8);
    // With "0" the DF file gets a backup copy and no data copy. The MA file below gets both under
    // the same setting.
    loc().CSVFILE = "0";
    ASSERT_EQ(dayFileFromMemory(), 1);
    EXPECT_TRUE(fs::exists(backupFolder() + "DF120508.007"));
    EXPECT_FALSE(fs::exists(dataFolder() + "DF120508.007"));

    setRecordOf(12, 5, 8);
    ASSERT_EQ(maFileFromMemory(), 1);
    EXPECT_TRUE(fs::exists(backupFolder() + "MA120508.007"));
    EXPECT_TRUE(fs::exists(dataFolder() + "MA120508.007"));
    EXPECT_FALSE(saveFailed);  // every copy asked for was saved
}

TEST_F(SavingTest, SubFilePathIsMadeBelowTheDataPath) {
    loc().CSVFILE = "1";
    // Two levels that do not exist yet, so the writer has to make the parent as well as the folder
    // itself.
    loc().SUBFILEPATH = "Sub/Deeper";
    setRecordOf(12, 5, 8);
    ASSERT_EQ(dayFileFromMemory(), 1);
    EXPECT_EQ(ReadFile(dataFolder() + "Sub/Deeper/DF120508.007"), golden("DF120508.007"));
    EXPECT_FALSE(fs::exists(dataFolder() + "DF120508.007"));
    EXPECT_TRUE(t.messages.shown.empty());
}

TEST_F(SavingTest, SubBakPathIsTheWholeBackupFolderButTheOverwriteTestLooksInTheDefault) {
    const std::string bak = t.home.folder() + "bak";  // no trailing separator
    loc().SUBBAKPATH = bak;
    loc().OVERWRITE = "0";
    setRecordOf(12, 5, 8);
    ASSERT_EQ(dayFileFromMemory(), 1);
    EXPECT_EQ(ReadFile(bak + "/DF120508.007"), golden("DF120508.007"));
    EXPECT_FALSE(fs::exists(backupFolder() + "DF120508.007"));

    // Present in the default backup folder: kept, so the copy in SUBBAKPATH is not rewritten either.
    WriteFile(backupFolder() + "DF120508.007", FileOnDisk(golden("DF120508.007"), OnDisk::Whole));
    WriteFile(bak + "/DF120508.007", "old too");
    setRecordOf(12, 5, 8);
    ASSERT_EQ(dayFileFromMemory(), 1);
    EXPECT_EQ(ReadFile(bak + "/DF120508.007"), "old too");
}

TEST_F(SavingTest, AFolderThatCannotBeMadeIsReportedAndItsSaveLogged) {
    // A regular file in the place of a parent folder makes creating "afile/sub" fail with "Not a
    // directory", whatever rights the test runs with.
    WriteFile(dataFolder() + "afile", "a regular file, not a folder");
    loc().SUBFILEPATH = "afile/sub";
    loc().CSVFILE = "1";
    // With the A switch the missing folder is told in AnalyseText instead of a message box, and
    // AnalyseCount stays 0 although text was added.
    ctx().settings.SwitchA = true;
    setRecordOf(12, 5, 8);
    ASSERT_EQ(dayFileFromMemory(), 1);
    const std::string folder = dataFolder() + "afile/sub";
    EXPECT_NE(analysis().AnalyseText.find(" " + folder + " not found!\r\n"), std::string::npos)
        << analysis().AnalyseText;
    EXPECT_EQ(analysis().AnalyseCount, 0);
    EXPECT_TRUE(t.messages.shown.empty());
    EXPECT_EQ(ReadFile(backupFolder() + "DF120508.007"), golden("DF120508.007"));
    // The save is still tried after the folder could not be made, which gives one logged error.
    // The backup copy is independent of it and comes out complete.
    EXPECT_EQ(countLines(log(), "   " + folder + "/DF120508.007 SaveError: Not a directory\r\n"), 1) << log();

    // Without the A switch a message box says it; with CSVFILE not "1" the data folder is checked all the same.
    ctx().settings.SwitchA = false;
    loc().CSVFILE = "0";
    setRecordOf(12, 5, 8);
    ASSERT_EQ(dayFileFromMemory(), 1);
    EXPECT_EQ(t.messages.shown, std::vector<std::string>{folder + " not found!"});
    // The log still holds the one error of the first run. With CSVFILE "0" no data copy is tried,
    // so the second run adds none, though it did report the folder.
    EXPECT_EQ(countLines(log(), "SaveError"), 1);
}

// Relative means relative to the program folder, also when the folder cannot be made there: the files
// must not land below the folder the program happened to be started in.
TEST_F(SavingTest, ARelativeSubBakPathThatCannotBeMadeStaysInTheProgramFolder) {
    TempDir started;
    // The folder the process is started in has a usable bak/sub, while the program folder has a
    // regular file called bak. A path wrongly resolved against the current folder would therefore
    // succeed and leave a file here.
    fs::create_directories(started.path() / "bak" / "sub");
    const fs::path before = fs::current_path();
    fs::current_path(started.path());
    t.home.write("bak", "a regular file where the folder should be");
    loc().SUBBAKPATH = "bak/sub";
    ctx().settings.SwitchA = true;
    setRecordOf(12, 5, 8);
    // The result is not asserted here: a fatal assertion would return from the test before the
    // current folder is put back, and later tests would run in a deleted folder.
    dayFileFromMemory();
    fs::current_path(before);

    EXPECT_NE(analysis().AnalyseText.find(" bak/sub not found!\r\n"), std::string::npos) << analysis().AnalyseText;
    EXPECT_TRUE(fs::is_empty(started.path() / "bak" / "sub"));
    EXPECT_EQ(countLines(log(), "   " + t.home.folder() + "bak/sub/DF120508.007 SaveError: Not a directory\r\n"), 1)
        << log();
}

// The today writers return 1 when at least one copy was saved and 0 when none was, while
// saveFailed tells that some copy was lost. Unlike the memory writers they can be called again on
// the same input.
TEST_F(SavingTest, ResultsOfTheTodayWritersFollowTheCopiesSaved) {
    setPcDate(2012, 5, 8);
    setToday(TodayReply(Blocks(96, ExampleCounter)), "00:00", 96, 15);
    fs::remove_all(backupFolder());  // the backup copy cannot be saved

    EXPECT_EQ(dayFileToday(), 0);
    EXPECT_EQ(countLines(log(), " SaveError: "), 1);
    EXPECT_TRUE(saveFailed);
    loc().CSVFILE = "1";
    // Cleared by hand so that the check below sees the failure of the next call and not the one
    // before.
    saveFailed = false;
    EXPECT_EQ(dayFileToday(), 1);  // the data copy counts with CSVFILE "1"
    EXPECT_TRUE(saveFailed) << "the backup copy was asked for all the same";
    EXPECT_EQ(maFileToday(), 1);  // one of two copies
    // Now neither folder exists, so both writers have no copy left to count.
    ctx().settings.DATAPATH = t.home.folder() + "missing/";
    EXPECT_EQ(maFileToday(), 0);
    EXPECT_EQ(dayFileToday(), 0);
}

// A memory writer's result tells whether a day was found, not whether it was saved. A caller that
// loops until 0, as the damaged image test does, would otherwise stop at the first lost file and
// miss the days after it.
TEST_F(SavingTest, MemoryWritersReturnOneWhenTheirSavesFail) {
    fs::remove_all(backupFolder());
    ctx().settings.DATAPATH = t.home.folder() + "missing/";
    setRecordOf(12, 5, 8);
    EXPECT_EQ(dayFileFromMemory(), 1);
    setRecordOf(12, 5, 8);
    EXPECT_TRUE(saveFailed);
    saveFailed = false;
    EXPECT_EQ(maFileFromMemory(), 1);
    EXPECT_TRUE(saveFailed);
    // One error for the DF file, which has just a backup copy here, and two for the MA file, whose
    // backup and data copies both fail.
    EXPECT_EQ(countLines(log(), " SaveError: "), 3);
}

TEST_F(SavingTest, TodayAndOverwriteRules) {
    struct Case {
        const char* what;
        bool today;
        const char* todayOption;
        const char* overwrite;
        OnDisk present;
        int result;
        bool written;
    };
    const Case cases[] = {
        {"today's record with TODAY 0 is skipped", true, "0", "", OnDisk::Nothing, 2, false},
        {"today's record with TODAY 1 is always written", true, "1", "0", OnDisk::Whole, 1, true},
        {"a whole past day present with OVERWRITE 0 is kept", false, "0", "0", OnDisk::Whole, 1, false},
        {"a past day of more intervals than the record is kept", false, "0", "0", OnDisk::More, 1, false},
        {"a part day present with OVERWRITE 0 gives way to the whole day", false, "1", "0", OnDisk::Part, 1, true},
        {"a past day absent with OVERWRITE 0 is written", false, "0", "0", OnDisk::Nothing, 1, true},
        {"OVERWRITE empty rewrites every day", false, "0", "", OnDisk::Whole, 1, true},
        {"OVERWRITE 1 rewrites every day", false, "1", "1", OnDisk::Whole, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(backupFolder());
        fs::create_directories(backupFolder());
        setPcDate(c.today ? 2012 : 2013, 5, 8);
        loc().TODAY = c.todayOption;
        loc().OVERWRITE = c.overwrite;
        for (const std::string name : {"DF120508.007", "MA120508.007"}) {
            const std::string before = FileOnDisk(golden(name), c.present);
            if (c.present != OnDisk::Nothing) WriteFile(backupFolder() + name, before);
            setRecordOf(12, 5, 8);
            totals = {};
            recordDay.reset();
            const int result = name[0] == 'D' ? dayFileFromMemory() : maFileFromMemory();
            EXPECT_EQ(result, c.result) << name;
            EXPECT_EQ(recordDay, CalendarDayOf(2012, 5, 8));
            EXPECT_EQ(totals[0], 96 * 97 / 2) << "totals are complete also when nothing is written";
            EXPECT_EQ(ReadFile(backupFolder() + name) == golden(name), c.written) << name;
            if (!c.written && c.present != OnDisk::Nothing) {
                EXPECT_EQ(ReadFile(backupFolder() + name), before) << name;
            }
        }
    }
}

// The files of a step are saved at its end, yet a day found twice in one step is kept or rewritten as if
// its first file were already on disk.
TEST_F(SavingTest, ADayFoundTwiceInOneStepFollowsTheOverwriteRule) {
    ctx().list.addRow("Hall");
    for (const char* overwrite : {"0", "1"}) {
        SCOPED_TRACE(overwrite);
        fs::remove_all(backupFolder());
        fs::create_directories(backupFolder());
        loc().OVERWRITE = overwrite;
        MemoryImage image(8192);
        image.put(101, DayRecord(FullDay(12, 5, 8), ExampleCounter));
        // The same day again with zero in place of the example counts. The two texts differ, so
        // the file on disk tells which record won.
        image.put(1701, DayRecord(FullDay(12, 5, 8), [](int, int) { return 0; }));
        setMemory(image.bytes, 101);
        StepDayFilesFromMemory(ctx(), 1);
        EXPECT_EQ(ses().step, Step::Succeeded);
        // Both finds are counted, also when OVERWRITE "0" keeps the first file and the second is
        // not written.
        EXPECT_EQ(ctx().list.text(1, Column::DF), "2");
        // With "0" the first record's text stays; with "1" the zero counts replace it.
        EXPECT_EQ(ReadFile(backupFolder() + "DF120508.007") == golden("DF120508.007"), overwrite == std::string("0"));
        EXPECT_EQ(std::distance(fs::directory_iterator(backupFolder()), fs::directory_iterator()), 1);
    }
}

// OVERWRITE "0" counts only a file on disk: a day found twice whose first copy is then lost is tried
// again, as had each file been saved at once, and both tries are reported.
TEST_F(SavingTest, ADayFoundTwiceWhoseFirstCopyIsLostIsTriedAgain) {
    ctx().list.addRow("Hall");
    loc().OVERWRITE = "0";
    loc().CSVFILE = "1";
    fs::remove_all(backupFolder());
    // backupFolder() ends in a separator, so parent_path() strips just that: "/x/backup/" gives
    // "/x/backup". The file then stands where the folder was, which is why the folder is removed
    // first.
    WriteFile(fs::path(backupFolder()).parent_path(), "not a folder");
    MemoryImage image(8192);
    image.put(101, DayRecord(FullDay(12, 5, 8), ExampleCounter));
    image.put(1701, DayRecord(FullDay(12, 5, 8), [](int, int) { return 0; }));
    setMemory(image.bytes, 101);
    StepDayFilesFromMemory(ctx(), 1);
    // The first try left nothing on disk, so the second find is not taken as present and fails in
    // the same way.
    EXPECT_EQ(countLines(log(), backupFolder() + "DF120508.007 SaveError: Not a directory\r\n"), 2) << log();
    EXPECT_EQ(countLines(log(), " SaveError: "), 2) << log();
    // The second day's data copy replaced the first's, as the second try wrote both copies.
    EXPECT_NE(ReadFile(dataFolder() + "DF120508.007"), "");
    EXPECT_NE(ReadFile(dataFolder() + "DF120508.007"), golden("DF120508.007"));
    EXPECT_TRUE(ses().SaveFailed);
}

TEST_F(SavingTest, SaveTextFileWritesTheTextAndOneLineEnd) {
    const std::string path = t.home.folder() + "file.txt";
    EXPECT_TRUE(save(path, "a\r\nb").saved);
    EXPECT_EQ(ReadFile(path), "a\r\nb\r\n");
    // Saving an empty text over the longer file leaves just the line end, so the old content is
    // replaced and not partly kept.
    EXPECT_TRUE(save(path, "").saved);
    EXPECT_EQ(ReadFile(path), "\r\n");
    const SaveOutcome noPath = save("", "text");
    EXPECT_FALSE(noPath.saved);
    EXPECT_EQ(noPath.error, "");  // nothing to log
    const SaveOutcome nowhere = save(t.home.folder() + "nowhere/file.txt", "text");
    EXPECT_FALSE(nowhere.saved);
    EXPECT_EQ(nowhere.error, "No such file or directory");
    // SaveTextFiles hands its errors back in the outcome and writes no log itself; logging is up
    // to the caller.
    EXPECT_TRUE(log().empty());
}

// Lowers the largest file this process may write, as a full disk would stop a write half-way.
class FileSizeLimit {
public:
    // Lowers just the soft limit, which an unprivileged process may raise again up to the hard
    // one. SIGXFSZ is ignored before the limit applies, since by default it ends the process;
    // ignored, the write fails with "File too large". The limit holds for the whole process while
    // the object lives.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes back first, so no write can meet the low limit once the old signal handling
    // is restored.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, oldHandler_);
    }

private:
    // Keeps the soft and hard limits as found, both for building the lowered limit and for
    // restoring.
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST_F(SavingTest, ASaveThatFailsHalfWayKeepsTheEarlierGoodFileAndMakesNoNewOne) {
    setRecordOf(12, 5, 8);
    ASSERT_EQ(dayFileFromMemory(), 1);
    const std::string path = backupFolder() + "DF120508.007";
    const std::string newPath = backupFolder() + "DF120509.007";
    ASSERT_EQ(ReadFile(path), golden("DF120508.007"));
    {
        // At 1000 bytes both 5000-byte saves break off after they have begun, one over an existing
        // file and one to a new name.
        FileSizeLimit limit(1000);  // the file is about 2.5 KB
        const SaveOutcome replaced = save(path, std::string(5000, 'x'));
        const SaveOutcome made = save(newPath, std::string(5000, 'x'));
        EXPECT_FALSE(replaced.saved);
        EXPECT_EQ(replaced.error, "File too large");
        EXPECT_FALSE(made.saved);
        EXPECT_EQ(made.error, "File too large");
    }
    EXPECT_EQ(ReadFile(path), golden("DF120508.007"));
    // Nothing is left beside it, and no part of the new file.
    EXPECT_EQ(std::distance(fs::directory_iterator(backupFolder()), fs::directory_iterator()), 1);
}

TEST_F(SavingTest, FileExists) {
    t.home.write("there", "x");
    fs::create_directories(t.home.folder() + "folder");
    EXPECT_TRUE(FileExists(t.files, t.home.folder() + "there"));
    EXPECT_FALSE(FileExists(t.files, t.home.folder() + "absent"));
    EXPECT_FALSE(FileExists(t.files, t.home.folder() + "folder"));
    // Opened without blocking: a FIFO is no file, and the check does not wait for a writer.
    ASSERT_EQ(::mkfifo((t.home.folder() + "fifo").c_str(), 0600), 0);
    EXPECT_FALSE(FileExists(t.files, t.home.folder() + "fifo"));
    EXPECT_FALSE(FileExists(t.files, ""));
}

// A field image: garbage between records, a record whose blocks wrap past the end, a torn header.
TEST_F(SavingTest, EveryValidDayOfADamagedImageIsWritten) {
    const std::string wrapping = DayRecord(FullDay(12, 5, 3), ExampleCounter);
    MemoryImage image(8192, '\xA5');
    // Positions count from 1, so 8192 - 7601 + 1 = 592 bytes fit from 7601 to the end. This is the
    // rest of the record, from offset 592 on.
    image.put(1, wrapping.substr(8192 - 7601 + 1));  // continues at position 1
    image.put(7601, wrapping.substr(0, 8192 - 7601 + 1));
    image.put(2001, DayRecord(FullDay(12, 5, 1), ExampleCounter));
    // The length is given because the text contains zero bytes; without it the string would end at
    // the first of them.
    image.put(3601, std::string("\x0C\x05\x09\x00\x00\x17", 6));
    image.put(4001, DayRecord(FullDay(12, 5, 2), ExampleCounter));
    // Starts at a record in the middle of the image, with one valid day before it and one after,
    // so a single pass to either end would miss a day.
    setMemory(image.bytes, 4001);
    loc().CSVFILE = "1";
    int files = 0;
    // The bound ends the test if a writer never returns 0 or less. Three days need far fewer than
    // 60 calls.
    for (int calls = 0; calls < 60; ++calls) {
        totals = {};
        const int result = dayFileFromMemory();
        if (result <= 0) break;
        ++files;
    }
    EXPECT_EQ(files, 3);
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(backupFolder())) names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"DF120501.007", "DF120502.007", "DF120503.007"}));
    std::string wrapped = golden("DF120508.007");
    // The wrapped record has the same counts as the golden day, so swapping the date gives the
    // text expected of it.
    wrapped.replace(wrapped.find("12/05/08"), 8, "12/05/03");
    EXPECT_EQ(ReadFile(backupFolder() + "DF120503.007"), wrapped);
    EXPECT_TRUE(t.messages.shown.empty());
}

}  // namespace
}  // namespace tellaris::test
