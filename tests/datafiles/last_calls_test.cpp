#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

#include "core/text.h"
#include "datafiles/count_fixtures.h"
#include "datafiles/delivery_history.h"
#include "datafiles/last_calls.h"
#include "datafiles/memory_days.h"
#include "fakes/fake_platform.h"
#include "fakes/more/recording_file_system.h"
#include "fakes/more/saved_last_calls.h"

namespace tellaris::test {
namespace {

using std::chrono::year_month_day;

year_month_day Day(int y, unsigned m, unsigned d) {
    return year_month_day{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
}

// The last number is the weekday, counted from Sunday as 1, so 6 is a Friday.
const LocalDateTime Night{2026, 12, 18, 2, 0, 13, 0, 6};

LastCalls FailedAfterADownload() {
    LastCalls r;
    r.attemptAt = Night;
    r.attemptOk = false;
    r.reason = AskBlockReason(4096);
    r.successAt = LocalDateTime{2026, 12, 16, 2, 1, 5, 0, 4};
    r.memory = MemoryDays{LocalDateTime{2026, 12, 16, 2, 0, 59, 0, 4}, Day(2026, 9, 11), Day(2026, 12, 15)};
    return r;
}

TEST(LastCallsTest, ARecordWrittenIsReadBackAsItWas) {
    TempDir home;
    PosixFileSystem files;
    const LastCalls written = FailedAfterADownload();
    ASSERT_EQ(SaveLastCalls(files, home.folder(), "007", written), std::nullopt);
    const std::string path = LastCallsPath(home.folder(), "007");
    EXPECT_EQ(path, home.folder() + "LastCalls/calls.007");
    EXPECT_EQ(ReadFile(path),
              "# The last calls of one location; rewritten at the end of each of its sessions.\n"
              "attempt 2026-12-18 02:00:13\noutcome FAILED\nreason ask datablock with startaddress 4096 failed\n"
              "#cause ask-block 4096\nsuccess 2026-12-16 02:01:05\n"
              "download 2026-12-16 02:00:59\noldest 2026-09-11\nnewest 2026-12-15\n");
    const LastCallsRead read = ReadLastCalls(RealFiles(), path);
    ASSERT_TRUE(read.record) << read.problem;
    EXPECT_EQ(LastCallsBytes(*read.record), LastCallsBytes(written));
    EXPECT_EQ(read.record->attemptAt.weekday, 6);  // a Friday
    EXPECT_EQ(read.record->reason, AskBlockReason(4096));
    ASSERT_TRUE(read.record->memory);
    EXPECT_EQ(*read.record->memory->oldest, Day(2026, 9, 11));
}

// The days the logger held that are not on file have a line of their own, written only when there are
// any: the record of a logger whose days are all on file is the one the version before read, and a record
// of that version reads as one without such days.
TEST(LastCallsTest, TheDaysNotOnFileAreALineOfTheirOwn) {
    LastCalls written = FailedAfterADownload();
    written.memory->notOnFile = 110;
    const std::string bytes = LastCallsBytes(written);
    EXPECT_NE(bytes.find("\nnewest 2026-12-15\nnotonfile 110\n"), std::string::npos) << bytes;
    const LastCallsRead read = ParseLastCalls(bytes, "calls.007");
    ASSERT_TRUE(read.record) << read.problem;
    EXPECT_EQ(read.record->memory->notOnFile, 110);
    written.memory->notOnFile = 0;
    EXPECT_EQ(LastCallsBytes(written).find("notonfile"), std::string::npos);
    const LastCallsRead before = ParseLastCalls(
        "attempt 2026-12-18 02:00:13\noutcome OK\ndownload 2026-12-18 02:00:10\noldest 2026-09-11\nnewest "
        "2026-12-17\n",
        "calls.007");
    ASSERT_TRUE(before.record) << before.problem;
    EXPECT_EQ(before.record->memory->notOnFile, 0);
}

// The reason is its English line, which the version before reads, and its name on a line that version
// skips as a comment; it refuses every key it does not know.
TEST(LastCallsTest, TheReasonIsItsEnglishLineAndItsNameOnALineTheVersionBeforeSkips) {
    const std::string bytes = LastCallsBytes(FailedAfterADownload());
    const std::vector<std::string> before = {"attempt", "outcome", "reason", "success", "download", "oldest", "newest"};
    for (const std::string& line : TextLines(bytes)) {
        if (line.starts_with("#")) continue;
        EXPECT_NE(std::find(before.begin(), before.end(), line.substr(0, line.find(' '))), before.end()) << line;
    }
    EXPECT_NE(bytes.find("\n#cause ask-block 4096\n"), std::string::npos) << bytes;
    // The name wins over the line; a name this version does not know, and a record of the version before
    // without names, go by the English line; an unforeseen error keeps its words.
    const auto reasonOf = [](const std::string& lines) {
        const LastCallsRead read = ParseLastCalls("attempt 2026-12-18 02:00:13\noutcome FAILED\n" + lines, "calls.007");
        EXPECT_TRUE(read.record) << read.problem;
        return read.record ? read.record->reason : Reason{};
    };
    EXPECT_EQ(reasonOf("reason Receiving date/time failed!\n#cause ask-block 512\n"), AskBlockReason(512));
    EXPECT_EQ(reasonOf("reason Receiving date/time failed!\n#cause ask-moon\n"), ReasonOf(ReasonKind::ReceiveClock));
    EXPECT_EQ(reasonOf("reason Receiving date/time failed!\n"), ReasonOf(ReasonKind::ReceiveClock));
    EXPECT_EQ(reasonOf("# a comment\nreason Port number 'x' is not a number\n"),
              UnforeseenReason("Port number 'x' is not a number"));
    EXPECT_EQ(reasonOf("reason ask datablock with startaddress 4096 failed\n"), AskBlockReason(4096));
    LastCalls unforeseen = FailedAfterADownload();
    unforeseen.reason = UnforeseenReason("socket gone");
    EXPECT_EQ(LastCallsBytes(unforeseen).find("#cause"), std::string::npos);
    EXPECT_EQ(ParseLastCalls(LastCallsBytes(unforeseen), "calls.007").record->reason, unforeseen.reason);
}

TEST(LastCallsTest, AMissingRecordIsAMessageNamingTheFile) {
    TempDir home;
    const LastCallsRead read = ReadLastCalls(RealFiles(), LastCallsPath(home.folder(), "007"));
    EXPECT_FALSE(read.record);
    EXPECT_EQ(read.problem, "no calls on record yet (" + home.folder() + "LastCalls/calls.007)");
}

struct DamageCase {
    const char* name;
    std::string bytes;
    std::string problem;  // after "the record of the last calls FILE is damaged: "
};

// GoogleTest calls this to print a parameter in its output. It is found through the type's
// namespace, so it must stay beside DamageCase.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedLastCallsTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedLastCallsTest, IsNamedWithItsLineAndValue) {
    // The bytes are parsed straight from the parameter; the path is there for the message.
    const LastCallsRead read = ParseLastCalls(GetParam().bytes, "/prog/LastCalls/calls.007");
    EXPECT_FALSE(read.record);
    EXPECT_EQ(read.problem, "the record of the last calls /prog/LastCalls/calls.007 is damaged: " + GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedLastCallsTest,
    ::testing::Values(
        DamageCase{"Empty", "", "the lines \"attempt\" and \"outcome\" are needed"},
        DamageCase{"CutShort", "attempt 2026-12-18 02:00:1",
                   "line 1 \"attempt 2026-12-18 02:00:1\": no time \"YYYY-MM-DD hh:mm:ss\""},
        DamageCase{"NoCalendarDay", "attempt 2026-02-30 02:00:13\noutcome OK\n",
                   "line 1 \"attempt 2026-02-30 02:00:13\": no time \"YYYY-MM-DD hh:mm:ss\""},
        DamageCase{"BadOutcome", "attempt 2026-12-18 02:00:13\noutcome maybe\n",
                   "line 2 \"outcome maybe\": not OK or FAILED"},
        DamageCase{"UnknownKey", "attempt 2026-12-18 02:00:13\r\noutcome OK\r\ncolour red\r\n",
                   "line 3 \"colour red\" is unknown"},
        DamageCase{"Repeated", "attempt 2026-12-18 02:00:13\noutcome OK\noutcome FAILED\n",
                   "line 3 \"outcome FAILED\" repeats \"outcome\""},
        DamageCase{"AttemptWithoutOutcome", "attempt 2026-12-18 02:00:13\n",
                   "the lines \"attempt\" and \"outcome\" are needed"},
        // The terminal gets a short excerpt of printable bytes, never the raw line.
        DamageCase{"BinaryJunk", std::string("\x00\xff\x13\x1b[2J", 7), "line 1 \"????[2J\" is unknown"},
        DamageCase{"LongLine", std::string(100000, 'x'), "line 1 \"" + std::string(60, 'x') + "...\" is unknown"},
        DamageCase{"DaysWithoutDownload",
                   "attempt 2026-12-18 02:00:13\noutcome OK\noldest 2026-09-11\nnewest 2026-12-17\n",
                   "\"oldest\" and \"newest\" come together, with \"download\""},
        DamageCase{"DaysNotOnFileWithoutANumber",
                   "attempt 2026-12-18 02:00:13\noutcome OK\ndownload 2026-12-18 02:00:10\nnotonfile many\n",
                   "line 4 \"notonfile many\": no number of days"},
        DamageCase{"DaysNotOnFileWithoutDownload", "attempt 2026-12-18 02:00:13\noutcome OK\nnotonfile 3\n",
                   "\"notonfile\" comes with \"download\""},
        DamageCase{"DaysTheWrongWayRound",
                   "attempt 2026-12-18 02:00:13\noutcome OK\ndownload 2026-12-18 02:00:10\noldest 2026-12-17\nnewest "
                   "2026-09-11\n",
                   "\"oldest\" 2026-12-17 comes after \"newest\" 2026-09-11"}),
    [](const auto& tested) { return std::string(tested.param.name); });

// A memory that held one day has it as both its oldest and its newest.
TEST(LastCallsTest, AMemoryOfOneDayIsSound) {
    const LastCallsRead read = ParseLastCalls(
        "attempt 2026-12-18 02:00:13\noutcome OK\ndownload 2026-12-18 02:00:10\noldest 2026-12-17\nnewest 2026-12-17\n",
        "calls.007");
    ASSERT_TRUE(read.record) << read.problem;
    EXPECT_EQ(*read.record->memory->oldest, *read.record->memory->newest);
}

// Anyone who can write the program folder can put anything under a record's name: a FIFO, a link to an
// endless device, a huge file. Each is a message at once, never a hang, an abort or a flood of bytes.
TEST(LastCallsTest, ARecordThatIsNoFileOrTooLargeIsAMessageAtOnce) {
    TempDir home;
    const std::string path = LastCallsPath(home.folder(), "007");
    std::filesystem::create_directories(LastCallsFolder(home.folder()));
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_EQ(ReadLastCalls(RealFiles(), path).problem,
              "the record of the last calls " + path + " cannot be read: not a regular file");
    std::filesystem::remove(path);
    std::filesystem::create_symlink("/dev/zero", path);
    EXPECT_EQ(ReadLastCalls(RealFiles(), path).problem,
              "the record of the last calls " + path + " cannot be read: not a regular file");
    std::filesystem::remove(path);
    WriteFile(path, std::string(100 * 1024, '#'));
    const LastCallsRead huge = ReadLastCalls(RealFiles(), path);
    EXPECT_FALSE(huge.record);
    EXPECT_FALSE(huge.missing);
    EXPECT_EQ(huge.problem, "the record of the last calls " + path +
                                " cannot be read: larger than 65536 bytes, more than such a "
                                "file ever holds");
}

TEST(LastCallsTest, TheRecordIsFlushedBeforeItReplacesTheEarlierOneAndAFailedFlushReplacesNothing) {
    TempDir home;
    const std::string path = LastCallsPath(home.folder(), "007");
    // The empty text stands for a run in which no step fails.
    for (const std::string failAt : {"", "flush"}) {
        // A new recorder for each round, so the list of calls starts empty.
        RecordingFileSystem files;
        files.failAt = failAt;
        files.error = "No space left on device";
        const std::optional<std::string> error = SaveLastCalls(files, home.folder(), "007", FailedAfterADownload());
        if (failAt.empty()) {
            EXPECT_EQ(error, std::nullopt);
            // The order protects the earlier record. The new bytes are flushed before they take
            // its place, so a crash leaves either the old record or the complete new one; flushing
            // the names last makes the replacement itself durable.
            EXPECT_EQ(files.calls, (std::vector<std::string>{"create " + path, "write " + path, "flush " + path,
                                                             "place " + path, "flush names " + path}));
        } else {
            EXPECT_EQ(error, "No space left on device");
            // After the failed flush the new file is dropped and "place" is never reached, so the
            // earlier record stays as it was.
            EXPECT_EQ(files.calls,
                      (std::vector<std::string>{"create " + path, "write " + path, "flush " + path, "drop " + path}));
        }
    }
}

TEST(LastCallsTest, ASessionUpdatesTheAttemptAndKeepsWhatItDidNotReach) {
    const LocalDateTime next{2026, 12, 19, 4, 30, 2};
    // A failure before the download keeps the last success and the memory's days.
    const LastCalls failed =
        AfterSession(FailedAfterADownload(), next, false, UnforeseenReason("No\r\nanswer"), std::nullopt);
    EXPECT_EQ(RecordTimeText(failed.attemptAt), "2026-12-19 04:30:02");
    EXPECT_EQ(failed.reason, UnforeseenReason("No  answer"));
    EXPECT_EQ(RecordTimeText(*failed.successAt), "2026-12-16 02:01:05");
    EXPECT_EQ(*failed.memory->newest, Day(2026, 12, 15));
    // A success with a download takes its days and clears the reason; the first record starts from nothing.
    const MemoryDays held{next, Day(2026, 9, 14), Day(2026, 12, 18)};
    for (const std::optional<LastCalls>& before :
         {std::optional<LastCalls>(FailedAfterADownload()), std::optional<LastCalls>()}) {
        const LastCalls ok = AfterSession(before, next, true, ReasonOf(ReasonKind::ReceiveClock), held);
        EXPECT_TRUE(ok.attemptOk);
        EXPECT_TRUE(ok.reason.empty());
        EXPECT_EQ(RecordTimeText(*ok.successAt), "2026-12-19 04:30:02");
        EXPECT_EQ(*ok.memory->oldest, Day(2026, 9, 14));
    }
}

TEST(LastCallsTest, AMissingDayOlderThanTheMemoryHeldIsLost) {
    const LastCalls r = FailedAfterADownload();  // the memory held 11-09-2026 to 15-12-2026 on 16-12-2026
    // The oldest day held is the limit: 10 September was already overwritten, while the 11th
    // itself counts as held.
    EXPECT_EQ(FateOfMissingDay(&r, Day(2026, 9, 10)), MissingDayFate::Lost);
    EXPECT_EQ(FateOfMissingDay(&r, Day(2026, 9, 11)), MissingDayFate::StillInLogger);
    // A day after the newest one held is not lost: it was recorded since that download and waits
    // for the next.
    EXPECT_EQ(FateOfMissingDay(&r, Day(2026, 12, 17)), MissingDayFate::StillInLogger);
    EXPECT_EQ(FateOfMissingDay(nullptr, Day(2026, 12, 17)), MissingDayFate::Unknown);
    LastCalls neverDownloaded = r;
    neverDownloaded.memory.reset();
    // Without a download nothing is known about the memory, so the answer is the same as without a
    // record.
    EXPECT_EQ(FateOfMissingDay(&neverDownloaded, Day(2026, 12, 17)), MissingDayFate::Unknown);
    // A memory that held no day: what came before its download is gone.
    LastCalls empty = r;
    // Both days are cleared, as they come only together. The day of the download, 16 December,
    // then becomes the limit in place of the oldest day.
    empty.memory->oldest.reset();
    empty.memory->newest.reset();
    EXPECT_EQ(FateOfMissingDay(&empty, Day(2026, 12, 15)), MissingDayFate::Lost);
    EXPECT_EQ(FateOfMissingDay(&empty, Day(2026, 12, 16)), MissingDayFate::StillInLogger);
    EXPECT_EQ(MissingDayFateText(MissingDayFate::Lost), "lost");
    EXPECT_EQ(MissingDayFateText(MissingDayFate::StillInLogger), "still in the logger");
}

TEST(LastCallsTest, TheMemoryDaysAreTheOldestAndNewestRecordAroundThePointer) {
    const auto ignore = [](int, int) { return 1; };
    // Newest behind the pointer's place at the start, the oldest after it: the memory has gone round.
    const std::string image = MemoryImage(16384)
                                  .put(101, DayRecord(FullDay(26, 12, 17), ignore))
                                  .put(2001, DayRecord(FullDay(26, 12, 18), ignore))
                                  .put(6001, DayRecord(FullDay(26, 9, 30), ignore))
                                  .put(9001, DayRecord(FullDay(26, 10, 1), ignore))
                                  .bytes;
    // The memory is a ring and the pointer, 3601, is where the search begins. The first record met
    // from there is the oldest (6001, 30 September); after passing the end and going on from the
    // start, the last one met is the newest (2001, 18 December). Taking the first and last record
    // by position would give 17 December and 1 October instead.
    const MemoryDays days = DaysInMemory(BytesOf(image), ScanState{3601, 3601, false, 0}, Night);
    ASSERT_TRUE(days.oldest && days.newest);
    EXPECT_EQ(*days.oldest, Day(2026, 9, 30));
    EXPECT_EQ(*days.newest, Day(2026, 12, 18));
    EXPECT_EQ(RecordTimeText(days.downloadedAt), "2026-12-18 02:00:13");
    const MemoryDays none = DaysInMemory(BytesOf(MemoryImage(4096).bytes), ScanState{101, 101, false, 0}, Night);
    // An image without records is no failure: both days stay empty.
    EXPECT_FALSE(none.oldest || none.newest);
}

}  // namespace
}  // namespace tellaris::test
