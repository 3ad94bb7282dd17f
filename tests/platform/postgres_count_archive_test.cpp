/*
 * Runs the archive against a real PostgreSQL server and checks it from two sides: through its own
 * readDays, and through psql, which sees the tables without the archive's code. Days built by
 * DayOf go in through replaceDays, which gives back nullopt on success and a failure text
 * otherwise. The tests hold it to three rules: a saved day replaces the stored one, a batch is
 * kept whole or not at all, and texts survive unchanged. The failures are made inside the server,
 * by triggers on the intervals table that raise, sleep or end the session.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "fakes/more/postgres_server.h"
#include "fakes/more/time_zone.h"
#include "platform/postgres/postgres_count_archive.h"
#include "archive_test_days.h"

namespace tellaris {
namespace {

class PostgresArchive : public ::testing::Test {
protected:
    // libpq takes the password from the file PGPASSFILE names, so this must be set before an
    // archive connects. A failed ASSERT here keeps the test body from running, but TearDown still
    // runs.
    void SetUp() override {
        ASSERT_TRUE(pg.started()) << pg.failure();
        setenv("PGPASSFILE", pg.passFile().c_str(), 1);
    }
    void TearDown() override { unsetenv("PGPASSFILE"); }
    // Gives one line per location and day, with channel 1's counts in order of start. Times are
    // turned to UTC in the query, so the session's own zone cannot shift them.
    std::string intervals() {
        return pg.psql(
            "SELECT location, day, string_agg(to_char(interval_start AT TIME ZONE 'UTC', 'HH24:MI') || '-' || "
            "to_char(interval_end AT TIME ZONE 'UTC', 'HH24:MI') || '=' || count1, ',' ORDER BY interval_start) "
            "FROM intervals GROUP BY location, day ORDER BY location, day");
    }

    // Declared before pg, so the zone is set before the server object is made and put back only
    // after it is gone.
    test::ScopedTimeZone utc{"UTC"};
    test::PostgresServer pg;
};

TEST_F(PostgresArchive, ADaySavedAgainReplacesItsRowsAndABatchWithADayRefusedLeavesNoneOfItsDays) {
    PostgresCountArchive archive(pg.url(), 10);
    // The quote would end an SQL string literal, so this code comes back whole only if it is never
    // read as SQL.
    const std::string code = "7'); DROP TABLE intervals; --";
    ASSERT_EQ(archive.replaceDays({DayOf(code, "2026-01-04", Jan4, 10), DayOf(code, "2026-01-05", Jan4 + 86400, 20),
                                   DayOf("2", "2026-01-04", Jan4, 30)},
                                  Jan4),
              std::nullopt);
    // Only the 00:00 interval is left, with count 40. The 00:15 row saved before with 11 must
    // vanish, which overwriting matching rows alone would not do.
    ArchiveDay whole = DayOf(code, "2026-01-04", Jan4, 40);
    whole.intervals.pop_back();
    whole.whole = true;
    ASSERT_EQ(archive.replaceDays({whole}, Jan4 + 60), std::nullopt);
    const std::string before = "2|2026-01-04|00:00-00:15=30,00:15-00:30=31\n" + code + "|2026-01-04|00:00-00:15=40\n" +
                               code + "|2026-01-05|00:00-00:15=20,00:15-00:30=21\n";
    EXPECT_EQ(intervals(), before);
    EXPECT_EQ(pg.psql("SELECT location, day, whole, extract(epoch FROM saved)::bigint FROM days ORDER BY location, day"),
              "2|2026-01-04|f|" + std::to_string(Jan4) + "\n" + code + "|2026-01-04|t|" + std::to_string(Jan4 + 60) +
                  "\n" + code + "|2026-01-05|f|" + std::to_string(Jan4) + "\n");
    EXPECT_EQ(pg.psql("SELECT name, place, channel1, channel2 IS NULL FROM locations WHERE code = '2'"),
              "N'ame\"; DROP TABLE days; --|Pl,ace\n'); DELETE FROM locations; --|In' OR '1'='1|t\n");

    // Another program's rule refuses location 3's intervals, as a full disk would refuse any write.
    ASSERT_EQ(pg.psql("CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                      "IF NEW.location = '3' THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$; "
                      "CREATE TRIGGER refuse BEFORE INSERT ON intervals FOR EACH ROW EXECUTE FUNCTION refuse()"),
              "");
    // Location 2 comes first and the trigger lets it through, so finding its old 30 and 31
    // afterwards shows that the accepted day was undone too.
    const auto refused =
        archive.replaceDays({DayOf("2", "2026-01-04", Jan4, 50), DayOf("3", "2026-01-04", Jan4, 60)}, Jan4 + 120);
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("refused"), std::string::npos) << *refused;
    EXPECT_EQ(intervals(), before);
    // The refused batch was stamped Jan4 + 120, so any day row it left behind would be counted
    // here.
    EXPECT_EQ(pg.psql("SELECT count(*) FROM days WHERE location = '3' OR saved > to_timestamp(" +
                      std::to_string(Jan4 + 60) + ")"),
              "0\n");
    // The trigger is still in place: the same archive object must work on after a failed batch.
    ASSERT_EQ(archive.replaceDays({DayOf("2", "2026-01-04", Jan4, 50)}, Jan4 + 120), std::nullopt);
    EXPECT_NE(intervals().find("2|2026-01-04|00:00-00:15=50,00:15-00:30=51\n"), std::string::npos) << intervals();
}

TEST_F(PostgresArchive, TextsWithTabsNewlinesBackslashesAndQuotesComeBackAsTheyWere) {
    // Besides the control characters and quotes, \N is the null mark of PostgreSQL's COPY text
    // format, and the \. added to the channel name below is its end-of-data mark.
    const std::string odd = "a\tb\nc\rd\\e'f\"g\\N|h";
    ArchiveDay first = DayOf(odd, "2026-01-04", Jan4, 10);
    ArchiveDay again = DayOf(odd, "2026-01-04", Jan4, 20);
    again.location.name = odd;
    again.location.channels[0]->name = odd + "\\.";
    again.sourceFile = "/backup/" + odd + "/DF.x";
    ArchiveDay next = DayOf(odd, "2026-01-05", Jan4 + 86400, 30);
    // Both days share one location row, so they carry the same location and each day read back can
    // be compared with it.
    next.location = again.location;
    PostgresCountArchive archive(pg.url(), 10);
    // The batch holds the day twice: its last copy is the one kept.
    ASSERT_EQ(archive.replaceDays({first, again, next}, Jan4), std::nullopt);

    std::vector<ArchiveDay> read;
    ASSERT_EQ(archive.readDays({}, [&](const ArchiveDay& d) { read.push_back(d); }), std::nullopt);
    ASSERT_EQ(read.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        const ArchiveDay& written = k == 0 ? again : next;
        EXPECT_EQ(read[k].location, again.location);
        EXPECT_EQ(read[k].day, written.day);
        EXPECT_EQ(read[k].sourceFile, written.sourceFile);
        ASSERT_EQ(read[k].intervals.size(), written.intervals.size());
        for (std::size_t i = 0; i < written.intervals.size(); ++i) {
            EXPECT_EQ(read[k].intervals[i].start, written.intervals[i].start);
            EXPECT_EQ(read[k].intervals[i].end, written.intervals[i].end);
            EXPECT_EQ(read[k].intervals[i].counts, written.intervals[i].counts);
        }
    }
    const std::string literal = "E'a\\tb\\nc\\rd\\\\e''f\"g\\\\N|h'";
    // Two days of two intervals make 4 rows; the lowest count is 20, so nothing of the first copy,
    // which began at 10, is left.
    EXPECT_EQ(pg.psql("SELECT count(*), min(count1), bool_and(source_file = '/backup/' || " + literal +
                      " || '/DF.x') FROM intervals WHERE location = " + literal),
              "4|20|t\n");
    EXPECT_EQ(pg.psql("SELECT count(*) FROM locations WHERE code = " + literal + " AND name = " + literal +
                      " AND channel1 = " + literal + " || '\\.'"),
              "1\n");
}

// A server that stops taking the rows in the middle of a batch, or drops the connection there, ends the
// batch in a failure within the time-out, with none of its days kept.
TEST_F(PostgresArchive, ACopyCutOffInTheMiddleFailsWithinTheTimeOutAndKeepsNoneOfTheBatch) {
    struct Case {
        std::string onFirstRow;
        const char* failure;
        bool asksAgain;  // a connection lost is made anew; a server that did not answer is not asked again
    };
    for (const Case& c : {Case{"PERFORM pg_sleep(30)", "did not answer within 1 s", false},
                          Case{"PERFORM pg_terminate_backend(pg_backend_pid())", "", true}}) {
        SCOPED_TRACE(c.onFirstRow);
        PostgresCountArchive archive(pg.url(), 1);
        // Opened first because the trigger below needs the intervals table to exist.
        ASSERT_EQ(archive.open(), std::nullopt);
        ASSERT_EQ(
            pg.psql("CREATE OR REPLACE FUNCTION cut() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN " + c.onFirstRow +
                    "; RETURN NEW; END $$; CREATE TRIGGER cut BEFORE INSERT ON intervals "
                    "FOR EACH ROW EXECUTE FUNCTION cut()"),
            "");
        // Some megabytes of rows, more than the connection's buffers hold.
        ArchiveDay big = DayOf("9", "2026-01-04", Jan4, 10);
        // The day of location 8 goes ahead of this one in the batch, so it too must be gone after
        // the failure.
        big.intervals.resize(60000, big.intervals.front());
        const auto start = std::chrono::steady_clock::now();
        const auto failed = archive.replaceDays({DayOf("8", "2026-01-04", Jan4, 1), big}, Jan4);
        const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_TRUE(failed);
        // An empty text is found in any string, so the dropped connection may be reported in any
        // words.
        EXPECT_NE(failed->find(c.failure), std::string::npos) << *failed;
        // The bound lies below the trigger's 30 s sleep, so an archive that sat the sleep out
        // would fail here.
        EXPECT_LT(seconds, 20) << "the archive waited for the server";
        // A backend still asleep in the trigger holds its lock on intervals, and DROP TRIGGER
        // would wait for it. The call waits up to 10000 ms for each backend to end.
        pg.psql("SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity WHERE application_name = 'tellaris'");
        ASSERT_EQ(pg.psql("DROP TRIGGER cut ON intervals"), "");
        EXPECT_EQ(pg.psql("SELECT count(*) FROM days"), "0\n");
        // The trigger is gone by now, so a failure here comes from the archive's refusal to ask
        // again, not from the server.
        EXPECT_EQ(archive.replaceDays({big}, Jan4) == std::nullopt, c.asksAgain);
        EXPECT_EQ(pg.psql("SELECT count(*) FROM days"), c.asksAgain ? "1\n" : "0\n");
        // The server is shared by both cases, and the next one counts days from zero.
        ASSERT_EQ(pg.psql("DELETE FROM intervals; DELETE FROM days; DELETE FROM locations"), "");
    }
}

}  // namespace
}  // namespace tellaris
