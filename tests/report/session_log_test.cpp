#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "fakes/more/case_name.h"
#include "fakes/fake_platform.h"
#include "report/session_log.h"

namespace tellaris {
namespace {

namespace fs = std::filesystem;

class SessionLogTest : public ::testing::Test {
protected:
    std::string Log() const { return t.home.read("Quillon.log"); }
    bool LogExists() const { return fs::exists(t.home.path() / "Quillon.log"); }
    // Sets the wall time on a fixed day, so that expected stamps depend on the arguments alone.
    void At(int hour, int minute, int second, int millisecond = 0) {
        t.clock.setWall({2026, 12, 18, hour, minute, second, millisecond, 6});
    }

    test::TestContext t;
};

TEST_F(SessionLogTest, BeginAndUnknownKindsWriteNothing) {
    for (int kind : {0, 4, 5, 98, -1}) WriteLog(t.ctx, "text", static_cast<LogKind>(kind));
    EXPECT_FALSE(LogExists());
    EXPECT_TRUE(t.messages.shown.empty());
    EXPECT_EQ(t.events.count, 0);
}

TEST_F(SessionLogTest, KindsShapeTheirLinesAndTheFirstAppendCreatesTheFile) {
    WriteLog(t.ctx, "Logfile header", LogKind::Dashed);
    WriteLog(t.ctx, "", LogKind::Plain);
    WriteLog(t.ctx, "two\r\nlines", LogKind::Plain);
    WriteLog(t.ctx, "-   ", LogKind::Dashed);
    // Dashed puts its prefix before the text even if the text already starts with one. Plain adds
    // just the line end and passes inner line breaks through.
    EXPECT_EQ(Log(), "-   Logfile header\r\n\r\ntwo\r\nlines\r\n-   -   \r\n");
    EXPECT_EQ(t.events.count, 0);
}

TEST_F(SessionLogTest, AStampedLineBeforeAnyBeginCarriesTheTimeOfDay) {
    At(9, 5, 7, 250);
    WriteLog(t.ctx, "Start application", LogKind::Stamped);
    EXPECT_EQ(Log(), "09:05:07:250   Start application\r\n");
    EXPECT_EQ(t.events.count, 1);  // events run after the line is written
}

TEST_F(SessionLogTest, StampsCountFromTheClockReferenceOfBegin) {
    At(14, 0, 0, 400);  // the reference keeps whole seconds of the time, and the timer with its fraction
    WriteLog(t.ctx, "", LogKind::Begin);
    // The reference is 14:00:00 without its 400 ms, and 2.5 s pass on the timer, which gives
    // 14:00:02:500 and not 14:00:02:900.
    t.clock.advance(2.5);
    WriteLog(t.ctx, "Dam - AMS1 : No connection (1)", LogKind::Stamped);
    EXPECT_EQ(Log(), "14:00:02:500   Dam - AMS1 : No connection (1)\r\n");
    EXPECT_EQ(LogStamp(t.ctx), "14:00:02:500");
}

TEST_F(SessionLogTest, ClosingWritesTheTotalAccessTimeAndLetsEventsRun) {
    WriteLog(t.ctx, "", LogKind::Begin);
    t.clock.advance(3.25);
    WriteLog(t.ctx, "", LogKind::Closing);
    // The first line end belongs to the empty closing text. Two blank lines after the total set
    // this session apart from the next.
    EXPECT_EQ(Log(), "\r\nTotal access time: 00:00:03:250\r\n\r\n\r\n");
    EXPECT_EQ(t.events.count, 1);
}

// The wall time passes midnight here, where subtracting times of day would give a negative length.
// The total must be the 2 seconds that really passed.
TEST_F(SessionLogTest, TheTotalAccessTimeOfARunAcrossMidnightIsItsLength) {
    At(23, 59, 59);
    WriteLog(t.ctx, "", LogKind::Begin);
    t.clock.advance(2);
    WriteLog(t.ctx, "end", LogKind::Closing);
    EXPECT_EQ(Log(), "end\r\nTotal access time: 00:00:02:000\r\n\r\n\r\n");
}

// Old lines of 100 bytes after a first line of 50, cut to the byte count asked for.
std::string OldLines(std::size_t bytes) {
    std::string text = std::string(48, '#') + "\r\n";
    for (int i = 0; text.size() < bytes; ++i) {
        char label[32];
        std::snprintf(label, sizeof label, "line %04d ", i);
        // Ten characters of label, 88 dots and the line end make 100 bytes, so line i starts at
        // byte 50 + 100 * i.
        text += label + std::string(88, '.') + "\r\n";
    }
    // The cut can fall in the middle of a line, which lets callers reach an exact file size.
    text.resize(bytes);
    return text;
}

class SessionLogTrimTest : public SessionLogTest {
protected:
    // Writes the old lines so that the closing block brings the file to total bytes, then closes.
    std::string CloseAt(std::size_t total) {
        // The block is 39 bytes long, so a total of 10000 needs 9961 bytes of old lines. The clock
        // stands still between Begin and Closing, which makes the total zero.
        const std::string block = "\r\nTotal access time: 00:00:00:000\r\n\r\n\r\n";
        const std::string before = OldLines(total - block.size());
        t.home.write("Quillon.log", before);
        WriteLog(t.ctx, "", LogKind::Begin);
        WriteLog(t.ctx, "", LogKind::Closing);
        return before + block;
    }
};

// The limit itself is still allowed; trimming starts at 10001 bytes.
TEST_F(SessionLogTrimTest, AFileOfExactlyTenThousandBytesStays) {
    const std::string whole = CloseAt(10000);
    EXPECT_EQ(Log(), whole);
}

TEST_F(SessionLogTrimTest, OneByteMoreLosesTheFirstFiveThousandCharactersAndTheirLine) {
    const std::string whole = CloseAt(10001);
    // Character 5000 lies in line 49 (bytes 4950..5049): the file now starts with line 50.
    const std::size_t line50 = 50 + 50 * 100;
    ASSERT_EQ(whole.substr(line50, 9), "line 0050");
    // Of the 10001 bytes the first 5050 go, as the rest of the line that was cut into is dropped
    // too. The trimmed file ends with one more line end than the whole one.
    EXPECT_EQ(Log(), whole.substr(line50) + "\r\n");
}

// A log the trim cannot read is reported and left whole: the rewrite never starts from bytes it lacks.
TEST_F(SessionLogTrimTest, ALogThatCannotBeReadForTheTrimIsReportedAndLeftWhole) {
    const std::string log = t.home.folder() + "Quillon.log";
    t.files.failing["read " + log] = "Input/output error";
    const std::string whole = CloseAt(10001);
    EXPECT_EQ(Log(), whole);
    EXPECT_EQ(t.messages.shown, std::vector<std::string>{log + ": cannot be read for trimming: Input/output error"});
}

// The trim keeps every line of the run it closes, however long the run wrote, and still drops the old
// lines before the 5000th character up to that run's first line.
TEST_F(SessionLogTest, TheTrimNeverDropsALineOfTheRunItCloses) {
    struct Case {
        std::size_t oldBytes;  // the log before the run
        std::size_t runLines;  // lines of 100 bytes the run writes
        std::size_t keptFrom;  // where the trimmed log starts in the whole text
        bool rewritten;        // the one CR LF more the trim adds
    } cases[] = {
        {0, 150, 0, false},       // only this run: kept whole
        {3050, 120, 3050, true},  // older lines all before the 5000th character: up to the run's start
        {8050, 60, 5050, true},   // the cut falls in older lines: at the line end, as before
        {5050, 60, 5050, true},   // the cut is exactly the run's first line
        {250, 20, 0, false},      // no more than 10000 bytes: untouched
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.oldBytes) + " old bytes, " + std::to_string(c.runLines) + " run lines");
        const std::string before = OldLines(c.oldBytes);
        if (c.oldBytes > 0)
            t.home.write("Quillon.log", before);
        else
            fs::remove(t.home.path() / "Quillon.log");
        WriteLog(t.ctx, "", LogKind::Begin);
        std::string run;
        for (std::size_t i = 0; i < c.runLines; ++i) {
            const std::string line = "run line " + std::to_string(1000 + i) + " " + std::string(84, '-');
            WriteLog(t.ctx, line, LogKind::Plain);
            run += line + "\r\n";
        }
        WriteLog(t.ctx, "", LogKind::Closing);
        const std::string whole = before + run + "\r\nTotal access time: 00:00:00:000\r\n\r\n\r\n";
        EXPECT_EQ(Log(), whole.substr(c.keptFrom) + (c.rewritten ? "\r\n" : ""));
    }
}

TEST_F(SessionLogTest, AFailedAppendIsReportedUnlessAutoStart) {
    t.home.write("file", "x");
    t.ctx.platform.program.programFolder = t.home.folder() + "file/";
    WriteLog(t.ctx, "lost", LogKind::Plain);
    ASSERT_EQ(t.messages.shown.size(), 1u);
    EXPECT_NE(t.messages.shown[0].find("Quillon.log"), std::string::npos) << t.messages.shown[0];

    t.messages.shown.clear();
    t.ctx.settings.SwitchA = true;
    WriteLog(t.ctx, "lost", LogKind::Stamped);
    EXPECT_TRUE(t.messages.shown.empty());
    EXPECT_EQ(t.events.count, 1);
    // The loss is noted once for a front end without message boxes, however many lines it costs.
    ASSERT_EQ(t.ctx.report.LostWrites.size(), 1u);
    EXPECT_EQ(t.ctx.report.LostWrites[0].rfind(
                  "The session log " + t.home.folder() + "file/Quillon.log could not be written: ", 0),
              0u)
        << t.ctx.report.LostWrites[0];
}

struct ClockTextCase {
    std::int32_t ms;
    const char* withMilliseconds;
    const char* without;
};

class ClockText : public ::testing::TestWithParam<ClockTextCase> {};

TEST_P(ClockText, HasTwoDigitPartsAndThreeDigitMilliseconds) {
    const auto& c = GetParam();
    EXPECT_EQ(MsToClockText(c.ms, true), c.withMilliseconds);
    EXPECT_EQ(MsToClockText(c.ms, false), c.without);
}

// The first case is 1 h, 2 min, 3 s and 4 ms: 3600000 + 120000 + 3000 + 4. Dropping the
// milliseconds cuts and doesn't round, as 59999 shows. Hours may grow past two digits and don't
// wrap at a day, and -1 comes out as the bare number in both forms.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClockText,
    ::testing::Values(ClockTextCase{3723004, "01:02:03:004", "01:02:03"}, ClockTextCase{0, "00:00:00:000", "00:00:00"},
                      ClockTextCase{10, "00:00:00:010", "00:00:00"}, ClockTextCase{59999, "00:00:59:999", "00:00:59"},
                      ClockTextCase{86399999, "23:59:59:999", "23:59:59"},
                      ClockTextCase{360000000, "100:00:00:000", "100:00:00"}, ClockTextCase{-1, "-1", "-1"}),
    test::NumberedBy([](const ClockTextCase& c) { return std::string(c.withMilliseconds); }));

TEST_F(SessionLogTest, ClockMsKeepsWholeSeconds) {
    At(14, 3, 27, 85);
    // The 85 ms are dropped: 14:03:27 gives 50607000.
    EXPECT_EQ(ClockMs(t.ctx), 14 * 3600000 + 3 * 60000 + 27 * 1000);
}

}  // namespace
}  // namespace tellaris
