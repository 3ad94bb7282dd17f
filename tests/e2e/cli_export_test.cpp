// tellaris-cli --export and --archive-import: the CSV of the archive and of the DF files is the same, a
// day's last interval ends at the next midnight, and the nights the clock changes follow their rule in
// two time zones.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "fakes/more/run_program.h"
#include "fleet_fixture.h"

namespace tellaris::test {
namespace {

namespace fs = std::filesystem;

// Splits a text into its lines without their line ends, so that CRLF and LF compare as equal. A
// line end at the close of the text adds no empty row.
std::vector<std::string> Rows(const std::string& csv) {
    std::vector<std::string> rows;
    std::istringstream in(csv);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        rows.push_back(line);
    }
    return rows;
}

// Splits at every comma and knows nothing of quotes, so it suits only rows whose texts hold no
// comma. An empty last field is dropped: "a,b," gives two fields.
std::vector<std::string> Fields(const std::string& row) {
    std::vector<std::string> fields;
    std::istringstream in(row);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    return fields;
}

// Exports into the output folder by file name and reads the result back by the same name.
// copyDayAs needs a run before it, since it copies a day file which that run has saved.
class CliExport : public FleetRun {
protected:
    // The arguments in more follow the file's path, for example a --from and --to pair.
    ProgramResult exportTo(const std::string& name, std::vector<std::string> more = {}) {
        std::vector<std::string> args{"--export", output.folder() + name};
        args.insert(args.end(), more.begin(), more.end());
        return runCli(args);
    }
    std::string exported(const std::string& name) { return ReadFile(output.path() / name); }
    // A copy of a whole day of logger 101 as the file of another day.
    void copyDayAs(const std::string& day) {
        const std::string from = "backup/101/DF" + FleetFileDay(1) + ".101";
        std::string text = home.read(from);
        // The file's name has the day as YYMMDD, its text as YY/MM/DD.
        const std::string head =
            FleetFileDay(1).substr(0, 2) + "/" + FleetFileDay(1).substr(2, 2) + "/" + FleetFileDay(1).substr(4, 2);
        // Name and text must agree on the day, so 260329 goes into the text as 26/03/29. Only the
        // first match is replaced; if there were none, replace() would throw.
        text.replace(text.find(head), head.size(), day.substr(0, 2) + "/" + day.substr(2, 2) + "/" + day.substr(4, 2));
        home.write("backup/101/DF" + day + ".101", text);
    }
};

TEST_F(CliExport, TheArchiveAndTheFilesGiveTheSameRowsWithRealTimeStamps) {
    startFleet(2);
    // The offsets expected below, +01:00, are Amsterdam's winter time, so they hold only while the
    // fleet's days lie outside summer time.
    environment["TZ"] = "Europe/Amsterdam";
    ASSERT_EQ(runCli().exitCode, 0);
    const ProgramResult files = exportTo("files.csv");
    ASSERT_EQ(files.exitCode, 0) << files.err;
    EXPECT_EQ(files.out, "6 location-days written to " + output.folder() + "files.csv\n");

    setting("ARCHIVE", "sqlite");
    // The run above had no archive switched on, so the first import replaces nothing and the
    // second replaces all 6 days, 3 for each of the 2 locations.
    const ProgramResult import = runCli({"--archive-import"});
    ASSERT_EQ(import.exitCode, 0) << import.out << import.err;
    EXPECT_TRUE(Contains(import.out, "1/2 101: 3 days read\n2/2 102: 3 days read\n")) << import.out;
    EXPECT_TRUE(Contains(import.out, "6 location-days read, 0 replaced, 0 could not be read\n")) << import.out;
    const ProgramResult again = runCli({"--archive-import"});
    EXPECT_TRUE(Contains(again.out, "6 location-days read, 6 replaced, 0 could not be read\n")) << again.out;

    // A file whose counts changed replaces its day's rows; the others stay as they were.
    const std::string changed = "backup/102/DF" + FleetFileDay(1) + ".102";
    std::string text = home.read(changed);
    const std::size_t line = text.find("\r\n\"00:15\",");
    ASSERT_NE(line, std::string::npos);
    // The ten characters found are put back with 9999 behind them, which runs into the first count
    // of the day's first interval and so changes it.
    text.replace(line, 10, "\r\n\"00:15\",9999");
    home.write(changed, text);
    setting("ARCHIVE", "");
    ASSERT_EQ(exportTo("files.csv").exitCode, 0);  // the files as they are now
    setting("ARCHIVE", "sqlite");
    const ProgramResult reread = runCli({"--archive-import"});
    EXPECT_TRUE(Contains(reread.out, "6 location-days read, 6 replaced, 0 could not be read\n")) << reread.out;

    const ProgramResult archived = exportTo("archive.csv");
    ASSERT_EQ(archived.exitCode, 0) << archived.err;
    const std::vector<std::string> fromArchive = Rows(exported("archive.csv")), fromFiles = Rows(exported("files.csv"));
    ASSERT_EQ(fromArchive.size(), fromFiles.size());
    // ASSERT stops at the first row that differs, so one shifted row does not report hundreds.
    for (std::size_t i = 0; i < fromFiles.size(); ++i) ASSERT_EQ(fromArchive[i], fromFiles[i]) << "row " << i;

    const std::vector<std::string> rows = Rows(exported("files.csv"));
    // A header, then 96 quarter-hours for each of 3 days at 2 locations: 577 rows.
    ASSERT_EQ(rows.size(), 1u + 2 * 3 * 96);
    EXPECT_EQ(rows[0],
              "location,name,interval_start,interval_end,channel1,direction1,count1,channel2,direction2,count2,"
              "channel3,direction3,count3,channel4,direction4,count4");
    const std::string day = IsoDay(FleetToday());
    const std::vector<std::string> first = Fields(rows[1]);
    // Four fields for the location and the interval, then three for each of four channels.
    ASSERT_EQ(first.size(), 16u);
    EXPECT_EQ(first[0], "101");
    EXPECT_EQ(first[3].substr(11), "00:15:00+01:00");
    EXPECT_EQ(Fields(rows[96])[3].substr(11), "00:00:00+01:00");  // the next midnight, not 23:59
    // Row 0 is the header, so row 96 is the last interval of the first day and the one that ends
    // on another date than it starts.
    EXPECT_NE(Fields(rows[96])[3].substr(0, 10), Fields(rows[96])[2].substr(0, 10));

    // Both ends of the range count: the same day as --from and --to gives that whole day, 96 rows.
    const ProgramResult one = exportTo("one.csv", {"--location", "102", "--from", day, "--to", day});
    ASSERT_EQ(one.exitCode, 0) << one.err;
    const std::vector<std::string> oneRows = Rows(exported("one.csv"));
    ASSERT_EQ(oneRows.size(), 1u + 96);
    EXPECT_EQ(Fields(oneRows[1])[0], "102");
    EXPECT_EQ(Fields(oneRows[1])[2], day + "T00:00:00+01:00");
    // A date with the day first is refused with exit status 2.
    EXPECT_EQ(runCli({"--export", output.folder() + "x.csv", "--from", "10-03-2026"}).exitCode, 2);
}

// A time zone and a day on which its clock changes, with the stamps the export must give for it.
struct ClockChange {
    const char* zone;
    const char* day;    // YYMMDD
    const char* start;  // of the day, and its end: a 23- or a 25-hour day
    const char* end;
    const char* lastBeforeChange;  // the row whose interval spans or meets the change: start,end
};

TEST_F(CliExport, TheNightsTheClockChangesHaveTheirHoursInTwoZones) {
    startFleet(1);
    ASSERT_EQ(runCli().exitCode, 0);
    // In spring 01:45+01:00 to 03:00+02:00 is still 15 minutes, 00:45 to 01:00 UTC. In autumn
    // 02:45+02:00 to 03:00+01:00 is 00:45 to 02:00 UTC, so that one row spans the repeated hour as
    // well.
    for (const ClockChange& c :
         {ClockChange{"Europe/Amsterdam", "260329", "2026-03-29T00:00:00+01:00", "2026-03-30T00:00:00+02:00",
                      "2026-03-29T01:45:00+01:00,2026-03-29T03:00:00+02:00"},
          ClockChange{"Europe/Amsterdam", "261025", "2026-10-25T00:00:00+02:00", "2026-10-26T00:00:00+01:00",
                      "2026-10-25T02:45:00+02:00,2026-10-25T03:00:00+01:00"},
          ClockChange{"America/New_York", "260308", "2026-03-08T00:00:00-05:00", "2026-03-09T00:00:00-04:00",
                      "2026-03-08T01:45:00-05:00,2026-03-08T03:00:00-04:00"},
          ClockChange{"America/New_York", "261101", "2026-11-01T00:00:00-04:00", "2026-11-02T00:00:00-05:00",
                      "2026-11-01T01:45:00-04:00,2026-11-01T02:00:00-05:00"}}) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.day);
        copyDayAs(c.day);
        environment["TZ"] = c.zone;
        const std::string day =
            std::string("20") + c.day[0] + c.day[1] + "-" + c.day[2] + c.day[3] + "-" + c.day[4] + c.day[5];
        const ProgramResult r = exportTo(std::string(c.day) + ".csv", {"--from", day, "--to", day});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::vector<std::string> rows = Rows(exported(std::string(c.day) + ".csv"));
        // A header and 96 rows, however many hours the day has: the copied file keeps its 96
        // lines.
        ASSERT_EQ(rows.size(), 97u);
        bool found = false;
        for (std::size_t i = 1; i < rows.size(); ++i) {
            const std::vector<std::string> f = Fields(rows[i]);
            if (f[2] + "," + f[3] == c.lastBeforeChange) found = true;
            // Each row must start with the very text the row before ended with, offset included,
            // so there is no gap or overlap at the change. Row 1 has only the header before it.
            if (i > 1) {
                EXPECT_EQ(f[2], Fields(rows[i - 1])[3]) << "rows " << i - 1 << " and " << i;
            }
        }
        EXPECT_TRUE(found) << exported(std::string(c.day) + ".csv");
        EXPECT_EQ(Fields(rows[1])[2], c.start);
        EXPECT_EQ(Fields(rows[96])[3], c.end);
        // The copy goes again, so the next zone starts from the fleet's own days.
        fs::remove(home.path() / "backup/101" / ("DF" + std::string(c.day) + ".101"));
    }
}

}  // namespace
}  // namespace tellaris::test
