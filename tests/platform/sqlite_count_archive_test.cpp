/*
 * Saves days of counts in an SQLite file and looks at the result from two sides: through the
 * archive's own calls, and through the sqlite3 program, which reads the file independently. The
 * tests hold the archive to four rules: texts come back unchanged, a batch replaces its days as a
 * whole or not at all, another program's tables stay as they are, and check creates nothing. The
 * database is not there when a test starts; the first write makes it.
 */
#include <gtest/gtest.h>

#include "fakes/fake_platform.h"
#include "fakes/more/run_program.h"
#include "fakes/more/time_zone.h"
#include "platform/sqlite/sqlite_count_archive.h"
#include "archive_test_days.h"

namespace tellaris {
namespace {

class SqliteArchive : public ::testing::Test {
protected:
    // Opens the file read-only, so looking cannot change it. The program prints columns parted by
    // "|" and a NULL as nothing, which is why the queries ask for IS NULL where it matters.
    std::string sql(const std::string& query) {
        const test::ProgramResult r =
            test::RunProgram("/usr/bin/sqlite3", {"-readonly", path(), query}, {}, tools.path().string());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.out;
    }
    std::string path() const { return dir.folder() + "a.sqlite"; }
    // The expected times end in +00:00, so the zone must not depend on the machine.
    test::ScopedTimeZone utc{"UTC"};
    test::TempDir dir, tools;
};

TEST_F(SqliteArchive, StoresEveryTextAsTextAndReadsTheDaysBack) {
    SqliteCountArchive archive(path());
    // Quote, semicolon and comment dashes would break a statement that had the value pasted into
    // it; as a bound value it is plain text.
    const std::string code = "7'); DROP TABLE intervals; --";
    ASSERT_EQ(archive.replaceDays({DayOf(code, "2026-01-04", Jan4, 10)}, Jan4 + 86400), std::nullopt);
    EXPECT_EQ(sql("SELECT code, name, place, channel1, channel2 IS NULL, channel3_direction2 FROM locations"),
              code + "|N'ame\"; DROP TABLE days; --|Pl,ace\n'); DELETE FROM locations; --|In' OR '1'='1|1|Both\n");
    // The intervals lie 900 seconds apart. The channel without a count is stored as NULL, not as
    // 0.
    EXPECT_EQ(sql("SELECT location, day, interval_start, interval_end, count1, count2 IS NULL, count3 FROM intervals"),
              code + "|2026-01-04|2026-01-04T00:00:00+00:00|2026-01-04T00:15:00+00:00|10|1|7\n" + code +
                  "|2026-01-04|2026-01-04T00:15:00+00:00|2026-01-04T00:30:00+00:00|11|1|8\n");
    EXPECT_EQ(sql("SELECT whole, saved FROM days"), "0|2026-01-05T00:00:00+00:00\n");

    std::vector<ArchiveDay> read;
    ASSERT_EQ(archive.readDays({"", "", {code}}, [&](const ArchiveDay& d) { read.push_back(d); }), std::nullopt);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].location.name, "N'ame\"; DROP TABLE days; --");
    EXPECT_EQ(read[0].location.channels[2]->name, "\"c3\"");
    ASSERT_EQ(read[0].intervals.size(), 2u);
    EXPECT_EQ(read[0].intervals[1].start, Jan4 + 900);
    EXPECT_EQ(read[0].intervals[1].counts[0], 11);
    EXPECT_FALSE(read[0].intervals[1].counts[1]);
    read.clear();
    // "7" is how the stored code begins; a location is matched by its whole code, so nothing is
    // read.
    ASSERT_EQ(archive.readDays({"", "", {"7"}}, [&](const ArchiveDay& d) { read.push_back(d); }), std::nullopt);
    EXPECT_TRUE(read.empty());
}

TEST_F(SqliteArchive, ADaySavedAgainReplacesItsRowsAndLeavesTheOthers) {
    SqliteCountArchive archive(path());
    ASSERT_EQ(archive.replaceDays({DayOf("1", "2026-01-04", Jan4, 10), DayOf("1", "2026-01-05", Jan4 + 86400, 20),
                                   DayOf("2", "2026-01-04", Jan4, 30)},
                                  Jan4),
              std::nullopt);
    ArchiveDay whole = DayOf("1", "2026-01-04", Jan4, 40);
    // Leaves one interval, with count 40. If the old rows were only overwritten one by one, the
    // day's second interval would remain.
    whole.intervals.pop_back();
    whole.whole = true;
    ASSERT_EQ(archive.replaceDays({whole}, Jan4), std::nullopt);
    EXPECT_EQ(sql("SELECT location, day, group_concat(count1) FROM intervals GROUP BY location, day"),
              "1|2026-01-04|40\n1|2026-01-05|20,21\n2|2026-01-04|30,31\n");
    EXPECT_EQ(sql("SELECT location, day, whole FROM days ORDER BY location, day"),
              "1|2026-01-04|1\n1|2026-01-05|0\n2|2026-01-04|0\n");
    // Moves the saved time of the named day alone: 2026-01-04 keeps Jan4.
    ASSERT_EQ(archive.markSaved("1", {"2026-01-05"}, Jan4 + 60), std::nullopt);
    std::map<std::string, SavedDay> saved;
    ASSERT_EQ(archive.savedDays("1", saved), std::nullopt);
    EXPECT_EQ(saved, (std::map<std::string, SavedDay>{{"2026-01-04", {Jan4, "d2026-01-04"}},
                                                      {"2026-01-05", {Jan4 + 60, "d2026-01-05"}}}));
}

TEST_F(SqliteArchive, ABatchWithADayRefusedLeavesNoneOfItsDaysAndTheNextBatchIsTaken) {
    SqliteCountArchive archive(path());
    ASSERT_EQ(archive.replaceDays({DayOf("1", "2026-01-04", Jan4, 10)}, Jan4), std::nullopt);
    // Another program's rule refuses location 2's intervals, as a full disk would refuse any write.
    const test::ProgramResult rule =
        test::RunProgram("/usr/bin/sqlite3",
                         {path(),
                          "CREATE TRIGGER refuse BEFORE INSERT ON intervals WHEN NEW.location = '2' "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END"},
                         {}, tools.path().string());
    ASSERT_EQ(rule.exitCode, 0) << rule.err;
    // The refused day stands last, so the two before it are already written when the trigger fires
    // and have to be taken back.
    EXPECT_EQ(archive.replaceDays({DayOf("1", "2026-01-04", Jan4, 50), DayOf("1", "2026-01-05", Jan4 + 86400, 60),
                                   DayOf("2", "2026-01-04", Jan4, 70)},
                                  Jan4 + 60),
              "refused");
    EXPECT_EQ(sql("SELECT location, day, group_concat(count1) FROM intervals GROUP BY location, day"),
              "1|2026-01-04|10,11\n");
    // The saved time has not moved to Jan4 + 60 either.
    EXPECT_EQ(sql("SELECT location, day, saved FROM days"), "1|2026-01-04|2026-01-04T00:00:00+00:00\n");
    // A transaction left open by the refused batch would stand in the way here.
    ASSERT_EQ(archive.replaceDays({DayOf("1", "2026-01-05", Jan4 + 86400, 60)}, Jan4 + 60), std::nullopt);
    EXPECT_EQ(sql("SELECT location, day, group_concat(count1) FROM intervals GROUP BY location, day"),
              "1|2026-01-04|10,11\n1|2026-01-05|60,61\n");
}

TEST_F(SqliteArchive, ADatabaseOfAnotherProgramIsLeftAlone) {
    // The foreign table is called days, like one of the archive's own, so its name alone must not
    // pass it as an archive.
    const test::ProgramResult made = test::RunProgram(
        "/usr/bin/sqlite3", {path(), "CREATE TABLE days (x); INSERT INTO days VALUES (1)"}, {}, tools.path().string());
    ASSERT_EQ(made.exitCode, 0) << made.err;
    SqliteCountArchive archive(path());
    std::string state;
    EXPECT_EQ(archive.check(state), "it holds tables that are not this program's archive");
    EXPECT_EQ(archive.open(), "it holds tables that are not this program's archive");
    EXPECT_EQ(archive.replaceDays({DayOf("1", "2026-01-04", Jan4, 1)}, Jan4),
              "it holds tables that are not this program's archive");
    EXPECT_EQ(sql("SELECT * FROM days"), "1\n");
}

TEST_F(SqliteArchive, TheCheckMakesNothing) {
    SqliteCountArchive archive(path());
    std::string state;
    EXPECT_EQ(archive.check(state), std::nullopt);
    EXPECT_EQ(state, "the first run makes it");
    // SQLite creates a missing file when it is opened in the usual way, so check has to avoid
    // that.
    EXPECT_FALSE(std::filesystem::exists(path()));
    SqliteCountArchive elsewhere(dir.folder() + "missing/a.sqlite");
    EXPECT_EQ(elsewhere.check(state), "its folder " + dir.folder() + "missing is not there");
    ASSERT_EQ(archive.replaceDays({DayOf("1", "2026-01-04", Jan4, 1)}, Jan4), std::nullopt);
    // A second object on the same file has to find the day there, not in memory.
    SqliteCountArchive again(path());
    EXPECT_EQ(again.check(state), std::nullopt);
    EXPECT_EQ(state, "it holds 1 location-day");
}

}  // namespace
}  // namespace tellaris
