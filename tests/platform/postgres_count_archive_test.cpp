#include <gtest/gtest.h>

#include <cstdlib>

#include "fakes/more/postgres_server.h"
#include "fakes/more/time_zone.h"
#include "platform/postgres/postgres_count_archive.h"
#include "archive_test_days.h"

namespace tellaris {
namespace {

class PostgresArchive : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pg.started()) << pg.failure();
        setenv("PGPASSFILE", pg.passFile().c_str(), 1);
    }
    void TearDown() override { unsetenv("PGPASSFILE"); }
    std::string intervals() {
        return pg.psql(
            "SELECT location, day, string_agg(to_char(interval_start AT TIME ZONE 'UTC', 'HH24:MI') || '-' || "
            "to_char(interval_end AT TIME ZONE 'UTC', 'HH24:MI') || '=' || count1, ',' ORDER BY interval_start) "
            "FROM intervals GROUP BY location, day ORDER BY location, day");
    }

    test::ScopedTimeZone utc{"UTC"};
    test::PostgresServer pg;
};

TEST_F(PostgresArchive, ADaySavedAgainReplacesItsRowsAndABatchWithADayRefusedLeavesNoneOfItsDays) {
    PostgresCountArchive archive(pg.url(), 10);
    const std::string code = "7'); DROP TABLE intervals; --";
    ASSERT_EQ(archive.replaceDays({DayOf(code, "2026-01-04", Jan4, 10), DayOf(code, "2026-01-05", Jan4 + 86400, 20),
                                   DayOf("2", "2026-01-04", Jan4, 30)},
                                  Jan4),
              std::nullopt);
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
    const auto refused =
        archive.replaceDays({DayOf("2", "2026-01-04", Jan4, 50), DayOf("3", "2026-01-04", Jan4, 60)}, Jan4 + 120);
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("refused"), std::string::npos) << *refused;
    EXPECT_EQ(intervals(), before);
    EXPECT_EQ(pg.psql("SELECT count(*) FROM days WHERE location = '3' OR saved > to_timestamp(" +
                      std::to_string(Jan4 + 60) + ")"),
              "0\n");
    ASSERT_EQ(archive.replaceDays({DayOf("2", "2026-01-04", Jan4, 50)}, Jan4 + 120), std::nullopt);
    EXPECT_NE(intervals().find("2|2026-01-04|00:00-00:15=50,00:15-00:30=51\n"), std::string::npos) << intervals();
}

}  // namespace
}  // namespace tellaris
