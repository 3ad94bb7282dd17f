/*
 * Checks the text of DF files, written either from today's reply or from a day record found in a
 * memory image. Each test sets the location's settings and the input, calls the writer through the
 * fixture, and then reads the file back from the backup folder. The fixture adds the writer's
 * column totals to its own and keeps the record's day, so these are checked beside the text. A
 * memory search goes on from where the last one ended, so the image must be set again before the
 * same record can be written twice.
 */
#include <algorithm>

#include "datafiles/count_fixtures.h"
#include "datafiles/count_writers.h"

namespace tellaris::test {
namespace {

class DfWriterTest : public CountFileTest {
protected:
    // The worked example as today's reply: 96 blocks, 16 n + 20 bytes.
    void setExampleToday() {
        // The reply carries no date: the PC's date gives the file its name, so it must be that of
        // the worked example.
        setPcDate(2012, 5, 8);
        setToday(TodayReply(Blocks(96, ExampleCounter)), "00:00", 96, 15);
    }
    // The worked example as a record of the memory image.
    void setExampleMemory() {
        // The record takes 10 header bytes and 96 blocks of 16, 1546 bytes from position 101, so
        // it ends well inside the image. The pointer stands right on its header.
        setMemory(MemoryImage(4096).put(101, DayRecord(FullDay(12, 5, 8), ExampleCounter)).bytes, 101);
    }
    // The text of the first file a memory writer writes for a one-record image.
    std::string memoryFile(const Header& h, const CounterRule& rule, const std::string& name) {
        // The larger image leaves room for a five-minute day: 10 + 288 x 16 = 4618 bytes would not
        // fit in 4096.
        setMemory(MemoryImage(8192).put(101, DayRecord(h, rule)).bytes, 101);
        EXPECT_EQ(dayFileFromMemory(), 1);
        return ReadFile(backupFolder() + name);
    }
};

TEST_F(DfWriterTest, WorkedExampleFromMemory) {
    setExampleMemory();
    loc().CSVFILE = "1";
    EXPECT_EQ(dayFileFromMemory(), 1);
    EXPECT_EQ(recordDay, CalendarDayOf(2012, 5, 8));
    EXPECT_EQ(ReadFile(backupFolder() + "DF120508.007"), golden("DF120508.007"));
    EXPECT_EQ(ReadFile(dataFolder() + "DF120508.007"), golden("DF120508.007"));
    // Output columns 1 to 4 are counters 1, 3, 5 and 7.
    EXPECT_EQ(totals, (ColumnTotals{96 * 97 / 2, 96 * 250 + 96 * 97 / 2, 96 * 1000 + 7 * 96 * 97 / 2, 14472}));
    // No further record.
    EXPECT_EQ(dayFileFromMemory(), -1);
}

TEST_F(DfWriterTest, WorkedExampleOfToday) {
    setExampleToday();
    EXPECT_EQ(dayFileToday(), 1);
    EXPECT_EQ(ReadFile(backupFolder() + "DF120508.007"), golden("DF120508.007"));
    EXPECT_FALSE(std::filesystem::exists(dataFolder() + "DF120508.007"));  // CSVFILE is not "1"
    EXPECT_EQ(totals[0], 96 * 97 / 2);
}

TEST_F(DfWriterTest, WritingTodayTwiceReplacesTheFile) {
    setExampleToday();
    EXPECT_EQ(dayFileToday(), 1);
    setToday(TodayReply(Blocks(96, [](int, int) { return 1; })), "00:00", 96, 15);
    EXPECT_EQ(dayFileToday(), 1);
    const std::string text = ReadFile(backupFolder() + "DF120508.007");
    EXPECT_NE(text.find("\"00:15\",1,1,1,1\r\n"), std::string::npos);
    // 251 stood in the first line of the first writing. Finding it nowhere shows that the old text
    // was replaced and not added to.
    EXPECT_EQ(text.find("251"), std::string::npos);
}

// The head part of a DF file (lines 1 to 7 with their line ends) and its first data line, by setting.
TEST_F(DfWriterTest, SensorAndChannelSettingsShapeTheHeadAndTheLines) {
    // One combination of settings with the text it must give. A null firstLine leaves the data
    // lines unchecked.
    struct Case {
        const char* what;
        int sensor1, sensor2, type1, type2, type3, type4;
        const char* namesAndDirections;  // from line 3 to the end of the head
        const char* firstLine;
    };
    // Each sensor type governs two columns. Type 1 takes counters 1 and 3, or 5 and 7, and puts
    // one name over both columns; type 0 takes 2 and 4, or 6 and 8, and names both channels. So
    // the same record begins 1,251,1007,37 or 2,3,0,5. From type 4 the pair is left out together
    // with the text written along with it: the stamp goes with the first pair, the line ends after
    // the names with the second. Channel type 0 gives Out above In, type 1 In above Out.
    const Case cases[] = {
        {"defaults", 1, 1, 0, 1, 0, 1,
         "\"\",\"Entrance\",\"Entrance\",\"Shop\",\"Shop\"\r\n\r\n\"\",\"Out\",\"In\",\"Out\",\"In\"\r\n"
         "\"\",\"In\",\"Out\",\"In\",\"Out\"\r\n\r\n",
         "\"00:15\",1,251,1007,37"},
        {"sensor 0 names both channels and shows the second counters", 0, 0, 0, 1, 0, 1,
         "\"\",\"Entrance\",\"Exit\",\"Shop\",\"Till\"\r\n\r\n\"\",\"Out\",\"In\",\"Out\",\"In\"\r\n"
         "\"\",\"In\",\"Out\",\"In\",\"Out\"\r\n\r\n",
         "\"00:15\",2,3,0,5"},
        {"sensor 2 and 3 name the first channel twice", 2, 3, 1, 1, 1, 1,
         "\"\",\"Entrance\",\"Entrance\",\"Shop\",\"Shop\"\r\n\r\n\"\",\"In\",\"In\",\"In\",\"In\"\r\n"
         "\"\",\"Out\",\"Out\",\"Out\",\"Out\"\r\n\r\n",
         nullptr},
        {"sensor 2 of 4 or more: no block B, directions run on from the names", 1, 4, 0, 1, 0, 1,
         "\"\",\"Entrance\",\"Entrance\"\"Out\",\"In\",\"Out\",\"In\"\r\n"
         "\"\",\"In\",\"Out\",\"In\",\"Out\"\r\n\r\n",
         "\"00:15\",1,251"},
        {"sensor 1 of 4 or more: no stamp, no columns 1 and 2", 4, 1, 0, 1, 0, 1,
         ",\"Shop\",\"Shop\"\r\n\r\n\"\",\"Out\",\"In\",\"Out\",\"In\"\r\n"
         "\"\",\"In\",\"Out\",\"In\",\"Out\"\r\n\r\n",
         ",1007,37"},
        {"channel type 2 is Both; a type above 2 has no word", 1, 1, 3, 2, 7, 0,
         "\"\",\"Entrance\",\"Entrance\",\"Shop\",\"Shop\"\r\n\r\n\"\",,\"Both\",\"Out\"\r\n"
         "\"\",,\"Both\",\"In\"\r\n\r\n",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loc().SENSORTYPE1 = static_cast<std::uint8_t>(c.sensor1);
        loc().SENSORTYPE2 = static_cast<std::uint8_t>(c.sensor2);
        loc().CHANNELTYPE1 = static_cast<std::uint8_t>(c.type1);
        loc().CHANNELTYPE2 = static_cast<std::uint8_t>(c.type2);
        loc().CHANNELTYPE3 = static_cast<std::uint8_t>(c.type3);
        loc().CHANNELTYPE4 = static_cast<std::uint8_t>(c.type4);
        loc().CHANNEL2 = "Exit";
        loc().CHANNEL4 = "Till";
        // The call of the previous round has used up the record, so the image and its pointer are
        // set afresh. The file of that round is replaced.
        setExampleMemory();
        ASSERT_EQ(dayFileFromMemory(), 1);
        const std::string text = ReadFile(backupFolder() + "DF120508.007");
        const std::string digits = std::to_string(c.sensor1) + std::to_string(c.sensor2) + std::to_string(c.type1) +
                                   std::to_string(c.type2) + std::to_string(c.type3) + std::to_string(c.type4);
        const std::string head =
            "\"007\",\"Corvex\",\"Logger\",\"Data\",\"12/05/08\",\" \",\"Hall\",\"Northgate\",,,\"" + digits +
            "\",,,,,,\r\n\r\n" + c.namesAndDirections;
        EXPECT_EQ(text.substr(0, head.size()), head);
        if (c.firstLine) {
            // The two extra characters are the line end, so a line with more columns than expected
            // fails too.
            EXPECT_EQ(text.substr(head.size(), std::string(c.firstLine).size() + 2), c.firstLine + std::string("\r\n"));
        }
    }
}

TEST_F(DfWriterTest, BothSensorsOfFourOrMoreGiveEmptyDataLines) {
    loc().SENSORTYPE1 = 4;
    loc().SENSORTYPE2 = 9;
    setExampleMemory();
    ASSERT_EQ(dayFileFromMemory(), 1);
    const std::string text = ReadFile(backupFolder() + "DF120508.007");
    const std::string head =
        "\"007\",\"Corvex\",\"Logger\",\"Data\",\"12/05/08\",\" \",\"Hall\",\"Northgate\",,,\"490101\",,,,,,\r\n"
        "\r\n\"Out\",\"In\",\"Out\",\"In\"\r\n\"\",\"In\",\"Out\",\"In\",\"Out\"\r\n\r\n";
    // With both pairs left out an interval still gets its line end, so the file keeps 96 lines.
    std::string lines;
    for (int i = 0; i < 96; ++i) lines += "\r\n";
    EXPECT_EQ(text, head + lines);
    EXPECT_EQ(totals, (ColumnTotals{0, 0, 0, 0}));
}

TEST_F(DfWriterTest, CorrectionHalvingAndTheExactFactorFromMemory) {
    loc().SENSORTYPE1 = 0;
    loc().CHANNELTYPE2 = 2;  // counter 4 is halved
    loc().SENSORTYPE2 = 2;   // counter 6 is scaled by T8 / T6 = 20 / 8, exactly
    loc().CHANNELCOR1 = 50;
    Header h = FullDay(12, 5, 8);
    h.endHour = 1;
    h.endMinute = 0;
    // The end is not 23:59, so the number of blocks is L itself: four intervals from 00:00 to
    // 01:00.
    h.countLow = 4;
    const std::string text = memoryFile(
        h, [](int, int k) { return std::array{0, 7, 0, 9, 0, 2, 0, 5}[k - 1]; }, "DF120508.007");
    // counter 2: 7 x 0.5 = 3.5 to 4; counter 4: 9 halved to 4; counter 6: 2 x 2.5 = 5; counter 8: 5
    EXPECT_NE(text.find("\r\n\r\n\"00:15\",4,4,5,5\r\n\"00:30\",4,4,5,5\r\n\"00:45\",4,4,5,5\r\n\"01:00\",4,4,5,5\r\n"),
              std::string::npos)
        << text;
    // The totals add the values as written: column 1 gives 4 x 4 = 16, not 4 x 3.5 = 14, and
    // column 2 gives 16, not 18.
    EXPECT_EQ(totals, (ColumnTotals{16, 16, 20, 20}));
}

TEST_F(DfWriterTest, HeadTextsAreWrittenUnchangedAndTheDateComesFromTheRecord) {
    // The inner quotes are neither doubled nor dropped in the expected head.
    loc().NAME = "Hall, \"east\"";
    loc().PLACE = "N\xF6rthgate";  // Latin-1 bytes pass unchanged
    const std::string text = memoryFile(FullDay(99, 12, 31), ExampleCounter, "DF991231.007");
    const std::string head =
        "\"007\",\"Corvex\",\"Logger\",\"Data\",\"99/12/31\",\" \",\"Hall, \"east\"\",\"N\xF6rthgate\",,,";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_EQ(recordDay, CalendarDayOf(1999, 12, 31));
}

TEST_F(DfWriterTest, FiveMinuteDayHas288LinesEndingAt2359) {
    Header h = FullDay(12, 5, 8);
    h.countLow = 0x1F;
    // This flag bit adds 256 to the low byte: L = 256 + 31 = 287, and the 23:59 end makes it 288
    // blocks.
    h.flags = 0x10;
    h.interval = 5;
    const std::string text = memoryFile(
        h, [](int i, int k) { return k == 1 ? i : 0; }, "DF120508.007");
    const auto lines = std::count(text.begin(), text.end(), '\n');
    EXPECT_EQ(lines, 7 + 288);
    EXPECT_NE(text.find("\r\n\"00:05\",1,0,0,0\r\n"), std::string::npos);
    // The last interval would end at 24:00, which is no time of day, so it is stamped 23:59, four
    // minutes after the line before it.
    EXPECT_NE(text.find("\r\n\"23:55\",287,0,0,0\r\n\"23:59\",288,0,0,0\r\n"), std::string::npos);
}

TEST_F(DfWriterTest, StampsOfOtherIntervalsGoOnPastMidnight) {
    Header h = FullDay(12, 5, 8);
    h.startHour = 23;
    h.startMinute = 0;
    h.endHour = 23;
    h.endMinute = 40;
    h.countLow = 2;
    h.interval = 20;
    const std::string text = memoryFile(
        h, [](int i, int) { return i; }, "DF120508.007");
    EXPECT_NE(text.find("\r\n\"23:20\",1,1,1,1\r\n\"23:40\",2,2,2,2\r\n"), std::string::npos);
    // Today's counts from 23:20 with 20-minute intervals: 23:40, then 00:00.
    setPcDate(2012, 5, 9);
    // Here the second stamp passes midnight and is written 00:00, not 23:59 as at the end of a
    // five-minute day.
    setToday(TodayReply(Blocks(2, [](int i, int) { return i; })), "23:20", 2, 20);
    ASSERT_EQ(dayFileToday(), 1);
    EXPECT_NE(ReadFile(backupFolder() + "DF120509.007").find("\r\n\"23:40\",1,1,1,1\r\n\"00:00\",2,2,2,2\r\n"),
              std::string::npos);
}

TEST_F(DfWriterTest, ErrorPathsReturnMinusOneAndWriteNothing) {
    // No interval to write: no line to end.
    setToday(TodayReply(""), "00:00", 0, 15);
    EXPECT_EQ(dayFileToday(), -1);
    // More intervals than the count table holds: 3-minute day of 480 intervals.
    Header h = FullDay(12, 5, 8);
    // The low byte is 223 and the flag adds 256, so L = 479 and the 23:59 end gives 480 blocks.
    h.countLow = 479 - 256;
    h.flags = 0x10;
    h.interval = 3;
    setMemory(MemoryImage(16384).put(101, DayRecord(h, ExampleCounter)).bytes, 101);
    EXPECT_EQ(dayFileFromMemory(), -1);
    // A reply cut short in the middle of a counter: that counter's read would pass its end.
    setToday(TodayReply(Blocks(96, ExampleCounter)).substr(0, 1001), "00:00", 96, 15);
    // After the two head bytes 999 bytes are left, which is 499 whole counters and the first byte
    // of one more.
    EXPECT_EQ(dayFileToday(), -1);
    // A start time that is no time.
    setToday(TodayReply(Blocks(96, ExampleCounter)), "", 96, 15);
    EXPECT_EQ(dayFileToday(), -1);
    // A search that cannot end well: the pointer lies outside the image. It reports its own error.
    setMemory(MemoryImage(4096).put(101, DayRecord(FullDay(12, 5, 8), ExampleCounter)).bytes, 5000);
    EXPECT_EQ(dayFileFromMemory(), -1);

    // The folder itself must exist, since is_empty throws for a path that is not there.
    EXPECT_TRUE(std::filesystem::is_empty(backupFolder()));
    // One message for each of the five failed calls, in their order. The prefix names the routine
    // that met the error, so the failed search shows NextDayRecord and not the writer that called
    // it.
    ASSERT_EQ(t.messages.shown.size(), 5u);
    EXPECT_EQ(t.messages.shown[0].rfind("WriteDayFileToday: ", 0), 0u);
    EXPECT_EQ(t.messages.shown[1].rfind("WriteDayFileFromMemory: ", 0), 0u);
    EXPECT_EQ(t.messages.shown[2].rfind("WriteDayFileToday: counter at position ", 0), 0u) << t.messages.shown[2];
    EXPECT_EQ(t.messages.shown[4].rfind("NextDayRecord: ", 0), 0u) << t.messages.shown[4];

    // With the A switch the errors are cleared silently.
    ctx().settings.SwitchA = true;
    setToday(TodayReply(""), "00:00", 0, 15);
    EXPECT_EQ(dayFileToday(), -1);
    EXPECT_EQ(dayFileFromMemory(), -1);
    // Still five: both calls above failed with the same return code as before, but added no
    // message.
    EXPECT_EQ(t.messages.shown.size(), 5u);
}

}  // namespace
}  // namespace tellaris::test
