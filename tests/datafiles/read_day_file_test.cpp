/*
 * Checks that a DF day file written from a logger record reads back with the same head, columns,
 * counts and totals, and that damage is reported with file, line and value. The good files come
 * from the real writer, so writer and reader are held to one format. Tests of damage take those
 * bytes, alter or cut them in memory and hand them to ParseDayFile, while ReadDayFile is used
 * where the file on disk matters.
 */
#include "datafiles/count_fixtures.h"
#include "datafiles/count_writers.h"
#include "datafiles/read_day_file.h"

namespace tellaris::test {
namespace {

class ReadDayFileTest : public CountFileTest {
protected:
    // Writes the worked example's record with the writer and reads the file back.
    DayFileRead writeAndRead(const std::string& name = "DF120508.007") {
        // The record's date decides which file is written, so the name passed in only selects the
        // file to read and has to match 8 May 2012. The check on the writer is an EXPECT because
        // an ASSERT cannot be used in a function that returns a value.
        setMemory(MemoryImage(4096).put(101, DayRecord(FullDay(12, 5, 8), ExampleCounter)).bytes, 101);
        EXPECT_EQ(dayFileFromMemory(), 1);
        return ReadDayFile(t.files, backupFolder() + name);
    }
    // The arguments follow the order of the type digits in the head: both sensor types, then the
    // four channel types. The default 1, 1, 0, 1, 0, 1 is the "110101" of the worked example.
    void setTypes(int sensor1, int sensor2, int type1, int type2, int type3, int type4) {
        loc().SENSORTYPE1 = static_cast<std::uint8_t>(sensor1);
        loc().SENSORTYPE2 = static_cast<std::uint8_t>(sensor2);
        loc().CHANNELTYPE1 = static_cast<std::uint8_t>(type1);
        loc().CHANNELTYPE2 = static_cast<std::uint8_t>(type2);
        loc().CHANNELTYPE3 = static_cast<std::uint8_t>(type3);
        loc().CHANNELTYPE4 = static_cast<std::uint8_t>(type4);
    }
};

TEST_F(ReadDayFileTest, TheWorkedExampleReadsBackWithItsHeadLinesAndTotals) {
    const DayFileRead read = writeAndRead();
    ASSERT_TRUE(read.ok()) << read.error.message();
    const DayFile& f = *read.file;
    EXPECT_EQ(f.fileName, "DF120508.007");
    EXPECT_EQ(f.locationCode, "007");
    EXPECT_EQ(f.date, "12/05/08");
    EXPECT_EQ(f.name, "Hall");
    EXPECT_EQ(f.place, "Northgate");
    EXPECT_EQ(f.typeDigits, "110101");
    ASSERT_EQ(f.columns.size(), 4u);
    EXPECT_EQ(f.columns[0].name, "Entrance");
    EXPECT_EQ(f.columns[0].firstDirection, "Out");
    EXPECT_EQ(f.columns[1].firstDirection, "In");
    EXPECT_EQ(f.columns[1].secondDirection, "Out");
    EXPECT_EQ(f.columns[3].name, "Shop");
    ASSERT_EQ(f.lines.size(), 96u);
    EXPECT_EQ(f.lines.front().stamp, "00:15");
    EXPECT_EQ(f.lines.front().lineNumber, 8);
    // The 96th quarter of an hour ends at midnight, which the file stamps as 23:59 and not as
    // 24:00.
    EXPECT_EQ(f.lines.back().stamp, "23:59");
    EXPECT_EQ(f.lines.front().values, (std::vector<std::int64_t>{1, 251, 1007, 37}));
    // The reader's totals are held against the sums the writer kept while writing, so a count lost
    // on either side shows up here.
    EXPECT_EQ(f.totals, (std::vector<std::int64_t>{totals[0], totals[1], totals[2], totals[3]}));
}

// A sensor type of 4 or more removes its pair of columns: sensor 1 governs columns 1 and 2
// together with the time stamps, sensor 2 columns 3 and 4. In the two-digit case the settings 12,
// 1, 0, 11, 0, 1 run together as "12101101", which could also be split as 1, 21, 0, 11, 0, 1. That
// split would mean columns 1 and 2, where this file has 3 and 4.
TEST_F(ReadDayFileTest, EveryLayoutOfTheSettingsReadsBack) {
    struct Case {
        const char* what;
        int sensor1, sensor2, type1, type2, type3, type4;
        std::vector<int> columns;
        bool stamps;
    };
    const Case cases[] = {
        {"sensor 0 names both channels", 0, 0, 0, 1, 0, 1, {1, 2, 3, 4}, true},
        {"balancing sensors", 2, 3, 1, 1, 1, 1, {1, 2, 3, 4}, true},
        {"no block B: directions run on from the names", 1, 4, 0, 1, 0, 1, {1, 2}, true},
        {"no columns 1 and 2: no stamps", 4, 1, 0, 1, 0, 1, {3, 4}, false},
        {"channels without a direction word", 1, 1, 3, 2, 7, 0, {1, 2, 3, 4}, true},
        {"no channel has a word", 1, 4, 3, 3, 3, 3, {1, 2}, true},
        {"two-digit settings make the digits ambiguous", 12, 1, 0, 11, 0, 1, {3, 4}, false},
        {"no columns at all", 4, 9, 0, 1, 0, 1, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setTypes(c.sensor1, c.sensor2, c.type1, c.type2, c.type3, c.type4);
        loc().CHANNEL2 = "Exit";
        // The totals compared below have to be this case's own, without the sums of the case
        // before.
        totals = {};
        const DayFileRead read = writeAndRead();
        ASSERT_TRUE(read.ok()) << read.error.message();
        const DayFile& f = *read.file;
        EXPECT_EQ(f.sensorType1, c.sensor1);
        EXPECT_EQ(f.channelTypes, (std::array<int, 4>{c.type1, c.type2, c.type3, c.type4}));
        std::vector<int> numbers;
        for (const DayFileColumn& column : f.columns) numbers.push_back(column.number);
        EXPECT_EQ(numbers, c.columns);
        // Even a file without columns keeps its 96 lines; they just carry no values.
        ASSERT_EQ(f.lines.size(), 96u);
        EXPECT_EQ(f.lines[0].stamp.empty(), !c.stamps);
        EXPECT_EQ(f.lines[0].values.size(), c.columns.size());
        // The reader's totals go by position among the columns present, the writer's by channel
        // number. With columns 3 and 4 only, f.totals[0] belongs to totals[2].
        for (std::size_t i = 0; i < f.columns.size(); ++i) EXPECT_EQ(f.totals[i], totals[f.columns[i].number - 1]);
        for (const DayFileColumn& column : f.columns) {
            const int type = f.channelTypes[column.number - 1];
            // Types 0, 1 and 2 have the direction words "Out", "In" and "Both"; a higher type
            // leaves the word empty.
            EXPECT_EQ(column.firstDirection.empty(), type > 2);
            if (type == 2) {
                EXPECT_EQ(column.firstDirection, "Both");
            }
        }
        // CHANNEL2 is set in every round, but its name is checked only for sensor type 0, where
        // the second channel is named on its own.
        if (c.sensor1 == 0) {
            EXPECT_EQ(f.columns[1].name, "Exit");
        }
    }
}

// Commas and quotes inside a name must not be taken for the end of its field. The same file is
// then parsed with its carriage returns removed, and has to give the same totals.
TEST_F(ReadDayFileTest, NamesWithCommasAndQuotesAndLfLineEndsReadBack) {
    loc().NAME = "Hall, \"east\"";
    loc().PLACE = "Ring, 4";
    loc().CHANNEL1 = "In, out";
    const DayFileRead written = writeAndRead();
    ASSERT_TRUE(written.ok()) << written.error.message();
    EXPECT_EQ(written.file->name, "Hall, \"east\"");
    EXPECT_EQ(written.file->place, "Ring, 4");
    EXPECT_EQ(written.file->columns[0].name, "In, out");

    std::string text = ReadFile(backupFolder() + "DF120508.007");
    std::string lf;
    for (char ch : text) {
        if (ch != '\r') lf += ch;
    }
    const DayFileRead read = ParseDayFile("DF120508.007", lf + "\n");  // and a blank line after the data
    ASSERT_TRUE(read.ok()) << read.error.message();
    EXPECT_EQ(read.file->lines.size(), 96u);
    EXPECT_EQ(read.file->totals, written.file->totals);
}

TEST_F(ReadDayFileTest, DamagedFilesNameTheirLineAndValue) {
    struct Case {
        const char* what;
        std::string from, to;  // the first occurrence of from is replaced
        int line;
        std::string value;
        std::string text;
    };
    const Case cases[] = {
        {"a letter in a count", "\"00:30\",2,252,", "\"00:30\",2,2x2,", 9, "2x2", "not a whole number"},
        {"a count beyond 32 bits", "\"00:30\",2,252,", "\"00:30\",2,2147483648,", 9, "2147483648", "beyond 32 bits"},
        {"an empty count", "\"00:45\",3,253,", "\"00:45\",3,,", 10, "", "not a whole number"},
        {"a count too many", "\"01:00\",4,254,1028,148", "\"01:00\",4,254,1028,148,5", 11, ",5", "more than 4 counts"},
        {"a line cut short", "\"01:15\",5,255,1035,185", "\"01:15\",5,255", 12, "", "comma before count 3"},
        {"a stamp out of range", "\"01:30\"", "\"25:30\"", 13, "25:30", "not hh:mm"},
        {"a missing stamp", "\"01:45\",", "", 14, "7,257", "quoted time stamp"},
        {"a damaged head", "\"Corvex\"", "\"Corvx\"", 1, "\"007\",\"Corvx\"", "\"Corvex\",\"Logger\",\"Data\""},
        {"a bad date", "12/05/08", "12/13/08", 1, "12/13/08", "YY/MM/DD"},
        {"type digits that are not digits", "\"110101\"", "\"11O101\"", 1, "11O101", "not digits"},
        {"a direction word unknown", "\"Out\",\"In\",\"Out\"", "\"Out\",\"Up\",\"Out\"", 5, "Up",
         "channel 2 should be \"In\" (type 1)"},
        {"a direction word of another type", "\"\",\"In\",\"Out\",\"In\"", "\"\",\"In\",\"Both\",\"In\"", 6, "Both",
         "channel 2 should be \"Out\" (type 1)"},
        {"a missing empty line", "\"Shop\"\r\n\r\n", "\"Shop\"\r\n", 4, "\"\",\"Out\"", "empty line expected"},
    };
    const std::string good = [&] {
        EXPECT_TRUE(writeAndRead().ok());
        return ReadFile(backupFolder() + "DF120508.007");
    }();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case damages a fresh copy, so one damage never hides another.
        std::string bytes = good;
        const std::size_t at = bytes.find(c.from);
        // A pattern that no longer occurs in the file stops the test here; otherwise replace would
        // throw on the position npos.
        ASSERT_NE(at, std::string::npos);
        bytes.replace(at, c.from.size(), c.to);
        const DayFileRead read = ParseDayFile("DF120508.007", bytes);
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error.file, "DF120508.007");
        EXPECT_EQ(read.error.line, c.line) << read.error.message();
        // Only the beginning is compared, because the reported value may run on into the rest of
        // the line.
        EXPECT_EQ(read.error.value.substr(0, c.value.size()), c.value) << read.error.message();
        EXPECT_NE(read.error.text.find(c.text), std::string::npos) << read.error.message();
        const std::string where = "DF120508.007 line " + std::to_string(c.line) + ":";
        EXPECT_EQ(read.error.message().substr(0, where.size()), where);
    }
}

TEST_F(ReadDayFileTest, TruncatedEmptyAndMissingFilesAreErrorsNotCrashes) {
    const std::string good = [&] {
        EXPECT_TRUE(writeAndRead().ok());
        return ReadFile(backupFolder() + "DF120508.007");
    }();
    // Every cut of the head, and a few inside the data, gives an error or a shorter day.
    for (std::size_t length = 0; length < 200; ++length) {
        // A cut may still leave a readable shorter file, so success is allowed; what counts is
        // that the parser returns and that an error has a message.
        const DayFileRead read = ParseDayFile("DF120508.007", good.substr(0, length));
        if (!read.ok()) {
            EXPECT_FALSE(read.error.message().empty());
        }
    }
    // An empty file has no line to point to, so its message goes straight from the file name to
    // the text.
    EXPECT_EQ(ParseDayFile("DF120508.007", "").error.message(), "DF120508.007: the file is empty");
    const DayFileRead headOnly = ParseDayFile("DF120508.007", good.substr(0, good.find("\"00:15\"")));
    ASSERT_FALSE(headOnly.ok());
    EXPECT_EQ(headOnly.error.line, 8);
    EXPECT_NE(headOnly.error.text.find("no data lines"), std::string::npos);
    const DayFileRead missing = ReadDayFile(t.files, t.home.folder() + "nowhere/DF120508.007");
    ASSERT_FALSE(missing.ok());
    // The error carries the bare file name, without the folder that was asked for.
    EXPECT_EQ(missing.error.file, "DF120508.007");
    EXPECT_NE(missing.error.message().find("cannot be read"), std::string::npos);
}

}  // namespace
}  // namespace tellaris::test
