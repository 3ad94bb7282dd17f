#include <gtest/gtest.h>

#include "datafiles/delivery_history.h"

namespace tellaris::test {
namespace {

// The DF file names of day d of December 2026 for each d.
std::vector<std::string> December(std::initializer_list<int> days) {
    std::vector<std::string> names;
    for (int d : days) names.push_back("DF2612" + std::string(d < 10 ? "0" : "") + std::to_string(d) + ".007");
    return names;
}

std::vector<std::string> Texts(const std::vector<std::chrono::year_month_day>& days) {
    std::vector<std::string> texts;
    for (const auto& day : days) texts.push_back(DayText(day));
    return texts;
}

struct HistoryCase {
    const char* name;
    LocalDateTime today;
    std::vector<std::string> files;
    std::string newest;  // empty: none
    int ageNights;
    std::vector<std::string> missing;
    int laterDays;
    bool delivered;
};

void PrintTo(const HistoryCase& c, std::ostream* os) { *os << c.name; }

const LocalDateTime Dec18{2026, 12, 18, 7, 30};

class DeliveryHistoryTest : public ::testing::TestWithParam<HistoryCase> {};

TEST_P(DeliveryHistoryTest, NewestDayAgeAndMissingDaysOfTheFortnightBeforeToday) {
    const HistoryCase& c = GetParam();
    const DeliveryHistory h = DeliveryHistoryOf(c.files, c.today);
    EXPECT_EQ(h.newest ? DayText(*h.newest) : "", c.newest);
    if (h.newest) {
        EXPECT_EQ(h.ageNights, c.ageNights);
    }
    EXPECT_EQ(Texts(h.missing), c.missing);
    EXPECT_EQ(h.laterDays, c.laterDays);
    EXPECT_EQ(h.deliveredSinceYesterday(), c.delivered);
}

const std::vector<std::string> AllFourteen = {"04-12-2026", "05-12-2026", "06-12-2026", "07-12-2026", "08-12-2026",
                                              "09-12-2026", "10-12-2026", "11-12-2026", "12-12-2026", "13-12-2026",
                                              "14-12-2026", "15-12-2026", "16-12-2026", "17-12-2026"};

INSTANTIATE_TEST_SUITE_P(
    Cases, DeliveryHistoryTest,
    ::testing::Values(
        HistoryCase{"EveryNight",
                    Dec18,
                    December({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}),
                    "17-12-2026",
                    1,
                    {},
                    0,
                    true},
        HistoryCase{"Gaps",
                    Dec18,
                    December({3, 4, 5, 7, 8, 9, 12, 13, 14, 15, 16, 17}),
                    "17-12-2026",
                    1,
                    {"06-12-2026", "10-12-2026", "11-12-2026"},
                    0,
                    true},
        HistoryCase{"FourNightsOld",
                    Dec18,
                    December({4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}),
                    "14-12-2026",
                    4,
                    {"15-12-2026", "16-12-2026", "17-12-2026"},
                    0,
                    false},
        HistoryCase{"NothingOnFile", Dec18, {}, "", 0, AllFourteen, 0, false},
        HistoryCase{"OnlyTodaysCounts", Dec18, December({18}), "18-12-2026", 0, AllFourteen, 0, true},
        HistoryCase{"OldFilesOnly", Dec18, {"DF250101.007", "DF261101.007"}, "01-11-2026", 47, AllFourteen, 0, false},
        // A day after today is counted apart: it makes no location look delivered.
        HistoryCase{"ADayAfterToday",
                    Dec18,
                    {"DF261203.007", "DF261216.007", "DF270105.007"},
                    "16-12-2026",
                    2,
                    {"04-12-2026", "05-12-2026", "06-12-2026", "07-12-2026", "08-12-2026", "09-12-2026", "10-12-2026",
                     "11-12-2026", "12-12-2026", "13-12-2026", "14-12-2026", "15-12-2026", "17-12-2026"},
                    1,
                    false},
        HistoryCase{"DigitsThatAreNoDay",
                    Dec18,
                    {"DF261399.007", "DF260230.007", "DF261200.007", "DF261210.007"},
                    "10-12-2026",
                    8,
                    {"04-12-2026", "05-12-2026", "06-12-2026", "07-12-2026", "08-12-2026", "09-12-2026", "11-12-2026",
                     "12-12-2026", "13-12-2026", "14-12-2026", "15-12-2026", "16-12-2026", "17-12-2026"},
                    0,
                    false},
        HistoryCase{"AcrossTheCentury",
                    LocalDateTime{2000, 1, 2},
                    {"DF991219.007", "DF991220.007", "DF991221.007", "DF991222.007", "DF991223.007", "DF991224.007",
                     "DF991225.007", "DF991226.007", "DF991227.007", "DF991228.007", "DF991229.007", "DF991230.007",
                     "DF000101.007"},
                    "01-01-2000",
                    1,
                    {"31-12-1999"},
                    0,
                    true},
        HistoryCase{"LeapDay",
                    LocalDateTime{2028, 3, 1},
                    {"DF280229.007", "DF280227.007"},
                    "29-02-2028",
                    1,
                    {"16-02-2028", "17-02-2028", "18-02-2028", "19-02-2028", "20-02-2028", "21-02-2028", "22-02-2028",
                     "23-02-2028", "24-02-2028", "25-02-2028", "26-02-2028", "28-02-2028"},
                    0,
                    true}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(DeliveryHistoryTest, NamesTheNewestFileTheLatestDayAfterTodayAndPutsItAllInWords) {
    const DeliveryHistory h = DeliveryHistoryOf({"DF261216.007", "DF270105.007", "DF270102.007"}, Dec18);
    EXPECT_EQ(h.newestFile, "DF261216.007");
    ASSERT_TRUE(h.latest);
    EXPECT_EQ(DayText(*h.latest), "05-01-2027");
    EXPECT_EQ(h.laterDays, 2);
    EXPECT_EQ(DeliveryHistoryText(h, "/b/", "\n"),
              "newest day 16-12-2026, 2 nights old\n13 of the last 14 days missing: 04-12-2026 to 15-12-2026, "
              "17-12-2026\n2 days dated after today, up to 05-01-2027");
    EXPECT_EQ(DeliveryHistoryText(
                  DeliveryHistoryOf(December({4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}), Dec18), "/b/"),
              "newest day 17-12-2026, 1 night old; none of the last 14 days missing");
    EXPECT_EQ(DeliveryHistoryText(DeliveryHistoryOf(std::vector<std::string>{}, Dec18), "/b/"),
              "no day on file in /b/; 14 of the last 14 days missing: 04-12-2026 to 17-12-2026");
    EXPECT_FALSE(DayOfDayFile("DF26121x.007"));
    EXPECT_FALSE(DayOfDayFile("DF26"));
}

// The record of the last calls splits the missing days by what the memory held, and says how the last
// attempt went; without a record its message stands in its place.
TEST(DeliveryHistoryTest, MissingDaysOlderThanTheMemoryHeldAreLostAndTheLastAttemptFollows) {
    const DeliveryHistory h = DeliveryHistoryOf(December({4, 5, 8, 9, 12, 13, 14, 15, 16}), Dec18);
    LastCalls r;
    r.attemptAt = LocalDateTime{2026, 12, 18, 2, 0, 13};
    r.reason = "No connection!";
    r.successAt = LocalDateTime{2026, 12, 16, 2, 1, 5};
    r.memory =
        MemoryDays{LocalDateTime{2026, 12, 16, 2, 0, 59},
                   std::chrono::year_month_day{std::chrono::year{2026}, std::chrono::month{12}, std::chrono::day{7}},
                   std::chrono::year_month_day{std::chrono::year{2026}, std::chrono::month{12}, std::chrono::day{15}}};
    const LastCallsRead read{r, "", false, "/p/LastCalls/calls.007"};
    EXPECT_EQ(DeliveryHistoryText(h, "/b/", "\n", &read),
              "newest day 16-12-2026, 2 nights old\n5 of the last 14 days missing: 06-12-2026 (lost), 07-12-2026 "
              "(still in the logger), 10-12-2026 to 11-12-2026 (still in the logger), 17-12-2026 (still in the "
              "logger)\nlast attempt 18-12-2026 02:00:13 FAILED (No connection!)\nlast success 16-12-2026 "
              "02:01:05\nthe logger held 07-12-2026 to 15-12-2026 on 16-12-2026");
    r.attemptOk = true;
    r.memory->oldest.reset();
    r.memory->newest.reset();
    EXPECT_EQ(LastCallsText({r, "", false, ""}),
              "last attempt 18-12-2026 02:00:13 OK; the logger held no day on 16-12-2026");
    const LastCallsRead missing{std::nullopt, "no calls on record yet (/p/LastCalls/calls.007)", true,
                                "/p/LastCalls/calls.007"};
    EXPECT_EQ(DeliveryHistoryText(h, "/b/", "; ", &missing),
              "newest day 16-12-2026, 2 nights old; 5 of the last 14 days missing: 06-12-2026 to 07-12-2026, "
              "10-12-2026 to 11-12-2026, 17-12-2026; no calls on record yet (/p/LastCalls/calls.007)");
}

}  // namespace
}  // namespace tellaris::test
