// tellaris-cli with the count archive on a real PostgreSQL server that the test starts: a fleet night
// read back with psql and compared with the DF files; a server that refuses, stalls or goes away in the
// middle of the night costs no file and no session, and the next run archives what the last could not.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "fakes/more/postgres_server.h"
#include "archive_rows.h"
#include "fleet_fixture.h"

namespace tellaris::test {
namespace {

// Runs the command-line program against simulated loggers with a PostgreSQL server as its archive,
// then compares the rows on the server with the day files on disk. Each test starts a fleet,
// points ARCHIVE at the server and runs the program; the failure tests stop or stall the server
// around or during a run. Those tests check that the run exits 1 yet still has its files and OK
// table rows. The server is a member, so each test has its own, and a failed start in SetUp skips
// the test body.
class CliPostgresArchive : public FleetRun {
protected:
    void SetUp() override {
        ASSERT_TRUE(pg.started()) << pg.failure();
        environment["TZ"] = "UTC";
        environment["PGPASSFILE"] = pg.passFile();
        // Two seconds keeps the stall test short, and that test looks for this number in the error
        // text.
        environment["TELLARIS_ARCHIVE_TIMEOUT"] = "2";
    }
    // The rows come back as psql's plain text, with times put in UTC to match the TZ of the run,
    // so they can be compared as one string.
    std::string archivedRows(const std::string& code) {
        return pg.psql(
            "SELECT location, day, to_char(interval_end AT TIME ZONE 'UTC', 'HH24:MI'), count1, count2, "
            "count3, count4 FROM intervals WHERE location = '" +
            code + "' ORDER BY interval_start");
    }
    void expectEveryDayArchived(const std::vector<std::string>& codes) {
        for (const std::string& code : codes) {
            SCOPED_TRACE(code);
            const std::string expected = DayFileRows(home, code);
            // Without this, a location with no day files and no rows would pass as equal.
            EXPECT_NE(expected, "");
            EXPECT_EQ(archivedRows(code), expected);
        }
    }
    void expectEveryLocationOk(const ProgramResult& r, std::size_t count) {
        const auto table = FinalTable(r.out);
        ASSERT_EQ(table.size(), count) << r.out;
        for (const CliRow& row : table) EXPECT_EQ(row["Total OK"], "OK") << r.out;
        // Codes start at 101, so a count of 3 looks in backup/101 to backup/103.
        for (std::size_t k = 1; k <= count; ++k) EXPECT_EQ(files("backup/" + std::to_string(100 + k)).size(), 6u) << k;
    }

    PostgresServer pg;
};

TEST_F(CliPostgresArchive, EveryDayOfTheNightIsOnTheServerAsInItsFileAndTheCheckSeesIt) {
    startFleet(3);
    setting("ARCHIVE", pg.url());
    // The second run meets days already archived and must leave the same rows, not duplicates.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        const ProgramResult r = runCli();
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        expectEveryDayArchived({"101", "102", "103"});
    }
    EXPECT_EQ(pg.psql("SELECT count(*), count(*) FILTER (WHERE whole) FROM days"), "9|9\n");
    const ProgramResult check = runCli({"--check"});
    EXPECT_TRUE(Contains(check.out, "Archive " + pg.url() + ": it holds 9 location-days\n")) << check.out;
    // The URL is printed in full, so the password must reach the server through the PGPASSFILE
    // file alone.
    EXPECT_FALSE(Contains(check.out + check.err + log(), PostgresServer::Password));
}

TEST_F(CliPostgresArchive, AServerThatRefusesCostsNoFileAndTheNextRunArchivesTheDays) {
    startFleet(2);
    bookValue(0, "OVERWRITE", "0");
    // The server goes before any run has used it, so the later run also starts from an empty
    // database.
    pg.stop();
    setting("ARCHIVE", pg.url());
    const ProgramResult refused = runCli();
    EXPECT_EQ(refused.exitCode, 1) << refused.out << refused.err;
    EXPECT_TRUE(Contains(refused.err, "The archive " + pg.url() + " could not be opened: ")) << refused.err;
    expectEveryLocationOk(refused, 2);
    EXPECT_EQ(runCli({"--check"}).exitCode, 1);

    ASSERT_TRUE(pg.start()) << pg.failure();
    const ProgramResult next = runCli();
    ASSERT_EQ(next.exitCode, 0) << next.out << next.err;
    expectEveryDayArchived({"101", "102"});
}

TEST_F(CliPostgresArchive, AServerThatStallsHoldsNoSession) {
    startFleet(3);
    setting("ARCHIVE", pg.url());
    ASSERT_EQ(runCli().exitCode, 0);  // the schema is made, the connection known to work
    pg.stall();
    const auto start = std::chrono::steady_clock::now();
    const ProgramResult stalled = runCli();
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Resumed before the checks, so the server is running again whatever they find.
    pg.resume();
    EXPECT_EQ(stalled.exitCode, 1) << stalled.out << stalled.err;
    EXPECT_TRUE(Contains(stalled.err, "did not answer within 2 s")) << stalled.err;
    expectEveryLocationOk(stalled, 3);
    EXPECT_LT(seconds, 60) << "the run waited for the server";
}

TEST_F(CliPostgresArchive, AServerThatGoesAwayInTheNightCostsNoFileAndTheNextRunArchivesTheRest) {
    startFleet(4);
    bookValue(0, "OVERWRITE", "0");
    // One session at a time leaves locations 103 and 104 still to come when the server stops.
    setting("MAXCONNECTIONS", "1");
    setting("ARCHIVE", pg.url());
    bool stopped = false;
    const ProgramResult r = runCli({}, [&](pid_t) {
        // Once the second logger's files are on disk, the server goes, as a crash would take it.
        if (!stopped && files("backup/102").size() == 6) {
            pg.stop();
            stopped = true;
        }
    });
    // If the callback never saw six files, the server never went away and the checks below would
    // prove nothing.
    ASSERT_TRUE(stopped);
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_TRUE(Contains(r.err, "The archive " + pg.url())) << r.err;
    expectEveryLocationOk(r, 4);

    ASSERT_TRUE(pg.start()) << pg.failure();
    const ProgramResult next = runCli();
    ASSERT_EQ(next.exitCode, 0) << next.out << next.err;
    expectEveryDayArchived({"101", "102", "103", "104"});
}

}  // namespace
}  // namespace tellaris::test
