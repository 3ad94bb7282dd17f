/*
 * Compares the MA day files the writers produce with golden files and expected first lines. Each
 * test loads a logger memory image or a reply for today, calls the matching writer, which returns
 * 1 for a file written and -1 for none, and reads the result back. The location settings, totals
 * and folders belong to the fixture, so a test that writes twice works on the state its first
 * write left.
 */
#include "datafiles/count_fixtures.h"
#include "datafiles/count_writers.h"

namespace tellaris::test {
namespace {

class MaWriterTest : public CountFileTest {
protected:
    std::string firstLineOf(const std::string& name) {
        const std::string text = ReadFile(backupFolder() + name);
        return text.substr(0, text.find("\r\n"));
    }
    // The record stands at position 101 and the search starts there too, so the next call of
    // maFileFromMemory finds it first.
    void setRecord(const Header& h, const CounterRule& rule = ExampleCounter) {
        setMemory(MemoryImage(4096).put(101, DayRecord(h, rule)).bytes, 101);
    }
};

TEST_F(MaWriterTest, WorkedExampleFromMemoryInBothFolders) {
    setRecord(FullDay(12, 5, 8));
    EXPECT_EQ(maFileFromMemory(), 1);
    EXPECT_EQ(recordDay, CalendarDayOf(2012, 5, 8));
    EXPECT_EQ(ReadFile(backupFolder() + "MA120508.007"), golden("MA120508.007"));
    EXPECT_EQ(ReadFile(dataFolder() + "MA120508.007"), golden("MA120508.007"));  // whatever CSVFILE says
    EXPECT_EQ(totals[0], 96 * 97 / 2);
    // The only record has been used up, so a second search of the same memory ends with -1.
    EXPECT_EQ(maFileFromMemory(), -1);
}

TEST_F(MaWriterTest, WorkedExampleOfToday) {
    setPcDate(2012, 5, 8);
    setToday(TodayReply(Blocks(96, ExampleCounter)), "00:00", 96, 15);
    EXPECT_EQ(maFileToday(), 1);
    EXPECT_EQ(ReadFile(backupFolder() + "MA120508.007"), golden("MA120508.007"));
    EXPECT_EQ(ReadFile(dataFolder() + "MA120508.007"), golden("MA120508.007"));
}

// Two-digit years turn at 50: 49 is written as 2049 and 50 as 1950. The file name keeps the two
// digits, hence the padding for years below 10.
TEST_F(MaWriterTest, YearOfARecord) {
    const std::pair<int, const char*> cases[] = {{49, "2049"}, {50, "1950"}, {0, "2000"}, {99, "1999"}};
    for (const auto& [year, expected] : cases) {
        SCOPED_TRACE(year);
        setRecord(FullDay(year, 1, 2));
        ASSERT_EQ(maFileFromMemory(), 1);
        EXPECT_EQ(firstLineOf("MA" + std::string(year < 10 ? "0" : "") + std::to_string(year) + "0102.007"),
                  std::string("02,01,") + expected + ",\"007\",\"00:15\",1,251,1007,37");
    }
}

TEST_F(MaWriterTest, IdentifierIsTheDepartmentNumberWhenItHasContent) {
    setPcDate(2026, 12, 18);
    setToday(TodayReply(Blocks(96, ExampleCounter)), "00:00", 96, 15);
    loc().DEPNUMBER = "   ";
    ASSERT_EQ(maFileToday(), 1);
    EXPECT_EQ(firstLineOf("MA261218.007"), "18,12,2026,\"007\",\"00:15\",1,251,1007,37");

    // The two writers differ on a department number of blanks: today's file falls back to the
    // location code, while the file from memory writes the three blanks as they are.
    setRecord(FullDay(12, 5, 8));
    ASSERT_EQ(maFileFromMemory(), 1);
    EXPECT_EQ(firstLineOf("MA120508.007"), "08,05,2012,\"   \",\"00:15\",1,251,1007,37");

    loc().DEPNUMBER = " D12 ";
    ASSERT_EQ(maFileToday(), 1);
    EXPECT_EQ(firstLineOf("MA261218.007"), "18,12,2026,\" D12 \",\"00:15\",1,251,1007,37");
}

// Sensor type 4 takes the date, identifier and stamp away with counts 1 and 2, so the line begins
// with a comma.
TEST_F(MaWriterTest, SensorSettingsOfFourOrMoreDropTheirFields) {
    loc().SENSORTYPE1 = 4;
    setRecord(FullDay(12, 5, 8));
    ASSERT_EQ(maFileFromMemory(), 1);
    EXPECT_EQ(firstLineOf("MA120508.007"), ",1007,37");
    EXPECT_EQ(totals[0], 0);

    loc().SENSORTYPE1 = 0;
    loc().SENSORTYPE2 = 5;
    // Clears the sums of the first write, so that the zeros below show what the second one added.
    totals = {};
    setRecord(FullDay(12, 5, 8));
    ASSERT_EQ(maFileFromMemory(), 1);
    EXPECT_EQ(firstLineOf("MA120508.007"), "08,05,2012,\"007\",\"00:15\",2,3");
    EXPECT_EQ(totals[2], 0);
    EXPECT_EQ(totals[3], 0);
}

TEST_F(MaWriterTest, MemoryMaFilesUseTheRoundedFactor) {
    loc().SENSORTYPE2 = 2;  // counter 6 scaled by T8 / T6 = 20 / 8 = 2.5, rounded to 2
    Header h = FullDay(12, 5, 8);
    h.endHour = 1;
    h.endMinute = 0;
    h.countLow = 4;
    // Four intervals up to 01:00 give counter 6 a sum of 4 * 2 = 8 and counter 8 one of 4 * 5 =
    // 20. Count 3 is then 2 * 2 = 4; the unrounded factor would make it 5.
    setRecord(h, [](int, int k) { return std::array{1, 0, 3, 0, 0, 2, 0, 5}[k - 1]; });
    ASSERT_EQ(maFileFromMemory(), 1);
    EXPECT_EQ(firstLineOf("MA120508.007"), "08,05,2012,\"007\",\"00:15\",1,3,4,5");
}

TEST_F(MaWriterTest, ErrorPaths) {
    setToday(TodayReply(""), "00:00", 0, 15);
    EXPECT_EQ(maFileToday(), -1);
    setMemory(std::string(4096, '\0'), 101);
    EXPECT_EQ(maFileFromMemory(), -1);
    EXPECT_TRUE(std::filesystem::is_empty(backupFolder()));
    EXPECT_TRUE(std::filesystem::is_empty(dataFolder()));
    ASSERT_EQ(t.messages.shown.size(), 1u);  // no record found is no error
    EXPECT_EQ(t.messages.shown[0].rfind("WriteMaFileToday: ", 0), 0u);
}

}  // namespace
}  // namespace tellaris::test
