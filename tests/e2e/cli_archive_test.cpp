// tellaris-cli with the count archive on: a fleet night in SQLite, read back with the sqlite3 client and
// compared with the DF files; a day saved again replaces its rows; an archive that cannot be written
// costs no file, and the next run archives what the last could not.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fakes/more/run_program.h"
#include "archive_rows.h"
#include "fleet_fixture.h"

namespace tellaris::test {
namespace {

namespace fs = std::filesystem;

class CliArchive : public FleetRun {
protected:
    void SetUp() override {
        // Offsets of +00:00 make the expected stamps plain; the clock-change rule has tests of its own.
        environment["TZ"] = "UTC";
    }
    std::string db() const { return home.folder() + "Tellaris.sqlite"; }
    // The rows of a query as sqlite3 prints them, one a line, fields separated by '|'.
    std::string sql(const std::string& query) {
        const ProgramResult r = RunProgram("/usr/bin/sqlite3", {"-readonly", db(), query}, {}, tools.path().string());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.out;
    }
    std::string archivedRows(const std::string& code) {
        return sql(
            "SELECT location, day, substr(interval_end, 12, 5), count1, count2, count3, count4 FROM intervals "
            "WHERE location = '" +
            code + "' ORDER BY interval_start");
    }
    TempDir tools;
};

TEST_F(CliArchive, EveryDayOfTheNightIsInTheArchiveAsInItsFileAndASecondRunReplacesIt) {
    startFleet(3);
    setting("ARCHIVE", "sqlite");
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        const ProgramResult r = runCli();
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_EQ(r.err, "");
        for (const char* code : {"101", "102", "103"}) {
            SCOPED_TRACE(code);
            const std::string expected = DayFileRows(home, code);
            EXPECT_NE(expected, "");
            EXPECT_EQ(archivedRows(code), expected);
        }
    }
    // Each day once, whole, from its backup file.
    EXPECT_EQ(sql("SELECT count(*), sum(whole) FROM days"), "9|9\n");
    EXPECT_EQ(sql("SELECT count(*) FROM days WHERE source_file LIKE '" + home.folder() + "backup/101/DF%.101'"), "3\n");
    EXPECT_EQ(sql("SELECT substr(interval_start, 11), substr(interval_end, 11) FROM intervals WHERE location = '101' "
                  "ORDER BY interval_start LIMIT 1"),
              "T00:00:00+00:00|T00:15:00+00:00\n");
}

TEST_F(CliArchive, TodaysCountsGoInToo) {
    startFleet(2);
    setting("ARCHIVE", "sqlite");
    const ProgramResult r = runCli({"/TDO"});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    for (const char* code : {"101", "102"}) EXPECT_EQ(archivedRows(code), DayFileRows(home, code)) << code;
    EXPECT_EQ(sql("SELECT location FROM days ORDER BY location"), "101\n102\n");
}

TEST_F(CliArchive, AnArchiveThatCannotBeWrittenCostsNoFileAndTheNextRunArchivesTheDays) {
    startFleet(2);
    bookValue(0, "OVERWRITE", "0");  // the second run writes no file again: only the archive can catch up
    setting("ARCHIVE", "archive/counts.sqlite");
    const ProgramResult failed = runCli();
    EXPECT_EQ(failed.exitCode, 1) << failed.out << failed.err;
    EXPECT_TRUE(Contains(failed.err, "The archive " + home.folder() + "archive/counts.sqlite could not be opened: "))
        << failed.err;
    EXPECT_TRUE(Contains(log(), "could not be opened: ")) << log();
    for (const char* code : {"101", "102"}) EXPECT_EQ(files(std::string("backup/") + code).size(), 6u) << code;
    const auto table = FinalTable(failed.out);
    ASSERT_EQ(table.size(), 2u);
    for (const CliRow& row : table) EXPECT_EQ(row["Total OK"], "OK");

    fs::create_directories(home.path() / "archive");
    setting("ARCHIVE", "archive/counts.sqlite");
    const ProgramResult caughtUp = runCli();
    ASSERT_EQ(caughtUp.exitCode, 0) << caughtUp.out << caughtUp.err;
    const ProgramResult r = RunProgram(
        "/usr/bin/sqlite3",
        {"-readonly", home.folder() + "archive/counts.sqlite", "SELECT location, count(*) FROM days GROUP BY location"},
        {}, tools.path().string());
    EXPECT_EQ(r.out, "101|3\n102|3\n") << r.err;
}

// A code with such texts cannot come from a logger, whose codes are numbers: the platform tests store one.
TEST_F(CliArchive, EveryTextOfTheBookIsStoredAsText) {
    startFleet(1);
    const std::string name = "x'); DROP TABLE days; --";
    const std::string place = "\"; DELETE FROM locations; '";
    const std::string channel = "In' OR '1'='1";
    bookValue(1, "NAME", name);
    bookValue(1, "PLACE", place);
    bookValue(1, "CHANNEL1", channel);
    setting("ARCHIVE", "sqlite");
    const ProgramResult r = runCli();
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(sql("SELECT name, place, channel1, channel1_direction1 FROM locations"),
              name + "|" + place + "|" + channel + "|Out\n");
    EXPECT_EQ(sql("SELECT count(*) FROM days"), "3\n");
}

}  // namespace
}  // namespace tellaris::test
