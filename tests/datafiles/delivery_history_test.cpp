/*
 * Checks what is concluded from a location's day files: the newest day delivered, its age in
 * nights, the days lacking in the fortnight before today, and whether the location is late. The
 * first tests judge by file names alone; the later ones also pass a file system, so that each
 * file's time stamps decide whether it covers its whole day. Both ways go through overloads of
 * DeliveryHistoryOf, and the last suite tests the reading of one file's span by itself. Today is a
 * fixed date in every case, so the results don't depend on the clock.
 */
#include <gtest/gtest.h>

#include "datafiles/delivery_history.h"
#include "fakes/fake_platform.h"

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

// One list of file names and the history expected of it. The missing days are compared in order,
// oldest first, and ageNights is compared only when there is a newest day.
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

// GoogleTest finds this overload by the argument's type and shows the case name in a failure
// instead of the raw bytes of the struct.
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

// The whole window seen from 18 December: fourteen days, 4 to 17. Today is not in it, so a lack of
// today's file is never listed as a missing day.
const std::vector<std::string> AllFourteen = {"04-12-2026", "05-12-2026", "06-12-2026", "07-12-2026", "08-12-2026",
                                              "09-12-2026", "10-12-2026", "11-12-2026", "12-12-2026", "13-12-2026",
                                              "14-12-2026", "15-12-2026", "16-12-2026", "17-12-2026"};

// The window and the newest day are separate. A file of 1 November is 47 nights old (29 to the end
// of November and 18 more) and still the newest, though all fourteen days are missing. Today's
// file alone counts as delivered with the same fourteen missing. A file of 3 December lies one day
// before the window and changes nothing. Names such as DF260230 have the right form but no such
// day exists, so they are passed over. From 2 January 2000 the window runs back to 19 December
// 1999; from 1 March 2028 it holds 29 February.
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

TEST(DeliveryHistoryTest, NamesTheNewestFileAndTheLatestDayAfterToday) {
    const DeliveryHistory h = DeliveryHistoryOf({"DF261216.007", "DF270105.007", "DF270102.007"}, Dec18);
    // The newest file is the newest up to today, so both January files are passed over here. They
    // show only in latest, which is the later of the two whatever their order in the list, and in
    // laterDays.
    EXPECT_EQ(h.newestFile, "DF261216.007");
    ASSERT_TRUE(h.latest);
    EXPECT_EQ(DayText(*h.latest), "05-01-2027");
    EXPECT_EQ(h.laterDays, 2);
    EXPECT_FALSE(DayOfDayFile("DF26121x.007"));
    EXPECT_FALSE(DayOfDayFile("DF26"));
}

using std::chrono::year_month_day;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A DF file of 15-minute intervals from 00:00 to end ("hh:mm"; "23:59" for the whole day).
std::string DayFileUpTo(const std::string& end) {
    std::string text =
        "\"007\",\"Corvex\",\"Logger\",\"Data\",\"26/12/01\"\r\n\r\n\"\",\"Hall\"\r\n\r\n"
        "\"\",\"In\"\r\n\"\",\"Out\"\r\n\r\n";
    const int last = std::stoi(end.substr(0, 2)) * 60 + std::stoi(end.substr(3, 2));
    for (int minute = 15; minute <= last; minute += 15) {
        const int m = minute == 24 * 60 ? 23 * 60 + 59 : minute;
        // Below 600 minutes the hour has one digit and needs a leading zero: 585 is written 09:45,
        // 600 is written 10:00.
        text += "\"" + std::string(m / 600 ? "" : "0") + std::to_string(m / 60) + ":" + (m % 60 < 10 ? "0" : "") +
                std::to_string(m % 60) + "\",1,2\r\n";
    }
    return text;
}

// The days of a case must have two digits, because the test puts them into the file name without
// padding.
struct PartDayCase {
    const char* name;
    std::vector<std::pair<int, const char*>> files;  // day of December 2026 and the end of its file
    std::string newest;                              // empty: none
    bool late;
    bool lateForToday;  // IsLate with the TDO switch
    std::string missingText;
};

void PrintTo(const PartDayCase& c, std::ostream* os) { *os << c.name; }

class PartDayHistoryTest : public ::testing::TestWithParam<PartDayCase> {};

// A part day of a day before today is not delivered: it is missing, with its span, and never the
// newest day; today's part day is today's delivery.
TEST_P(PartDayHistoryTest, APartDayOfAPastDayIsNotDelivered) {
    const PartDayCase& c = GetParam();
    TempDir folder;
    // Whole files for 4 to 15 December fill the window up to the last two days, so whatever is
    // missing or late comes from the case's own files.
    for (int day = 4; day <= 15; ++day)
        folder.write("DF2612" + std::string(day < 10 ? "0" : "") + std::to_string(day) + ".007", DayFileUpTo("24:00"));
    for (const auto& [day, end] : c.files) folder.write("DF2612" + std::to_string(day) + ".007", DayFileUpTo(end));
    const DeliveryHistory h =
        DeliveryHistoryOf(RealFiles(), DayFilesInFolder(RealFiles(), folder.folder(), "007"), Dec18);
    EXPECT_EQ(h.newest ? DayText(*h.newest) : "", c.newest);
    EXPECT_EQ(IsLate(h, false), c.late);
    EXPECT_EQ(IsLate(h, true), c.lateForToday);
    EXPECT_EQ(DayRanges(h.missing, " to ", nullptr, {}, h.partDays), c.missingText);
    // The check goes both ways: a missing day has a span if and only if the text shows one. A day
    // without a file must not get a span, and a part day must not be listed as if nothing had
    // come.
    for (const year_month_day& day : h.missing)
        EXPECT_EQ(h.partDayOf(day) != nullptr, Contains(c.missingText, DayText(day) + " (part"));
}

// Being late depends on the switch: whole files up to the 17th are in time without it and late
// with it, since the 18th has none. A part day of the 18th satisfies both, because today cannot be
// complete yet. A part day of the 17th moves the newest day back to the 16th, which is late either
// way. Part days next to each other, or next to a day without a file, are listed one by one and
// not joined into a range, so that each keeps its own span.
INSTANTIATE_TEST_SUITE_P(
    Cases, PartDayHistoryTest,
    ::testing::Values(
        PartDayCase{"WholeDays", {{16, "24:00"}, {17, "24:00"}}, "17-12-2026", false, true, ""},
        PartDayCase{"YesterdaysPartDay",
                    {{16, "24:00"}, {17, "00:30"}},
                    "16-12-2026",
                    true,
                    true,
                    "17-12-2026 (part day, 00:00-00:30)"},
        PartDayCase{
            "TodaysPartDayIsToday", {{16, "24:00"}, {17, "24:00"}, {18, "00:30"}}, "18-12-2026", false, false, ""},
        PartDayCase{"PartDaysStandAlone",
                    {{16, "00:30"}, {17, "12:00"}},
                    "15-12-2026",
                    true,
                    true,
                    "16-12-2026 (part day, 00:00-00:30), 17-12-2026 (part day, 00:00-12:00)"},
        PartDayCase{"APartDayAfterAGap",
                    {{17, "00:30"}},
                    "15-12-2026",
                    true,
                    true,
                    "16-12-2026, 17-12-2026 (part day, 00:00-00:30)"}),
    [](const auto& tested) { return std::string(tested.param.name); });

// The names alone take every file for its whole day, as the counts window lists them.
TEST(PartDayHistoryTest, TheNamesAloneTakeEveryFileWhole) {
    TempDir folder;
    folder.write("DF261217.007", DayFileUpTo("00:30"));
    const DayFileNames names = DayFilesInFolder(RealFiles(), folder.folder(), "007");
    // The same names give two answers. With the file system the half hour on file is read and the
    // day is refused; the copy to a plain vector selects the overload that has only names to go
    // by.
    EXPECT_EQ(DeliveryHistoryOf(RealFiles(), names, Dec18).newestFile, "");
    EXPECT_EQ(DeliveryHistoryOf(std::vector<std::string>(names), Dec18).newestFile, "DF261217.007");
}

// A folder that cannot be listed keeps why, and nothing of it counts as delivered; a missing folder
// has no problem, only no files yet.
TEST(DeliveryHistoryTest, AFolderThatCannotBeListedKeepsItsProblem) {
    TempDir home;
    home.write("backup/007/DF261217.007", DayFileUpTo("24:00"));
    FaultyFileSystem files;
    // The planted error is looked up by the exact path. The folder is passed below without its
    // closing slash, so the error is met only if the slash is added before listing.
    files.failing["list " + home.folder() + "backup/007/"] = "Permission denied";
    const DeliveryHistory h =
        DeliveryHistoryOf(files, DayFilesInFolder(files, home.folder() + "backup/007", "007"), Dec18);
    EXPECT_EQ(h.folderProblem, home.folder() + "backup/007/: Permission denied");
    EXPECT_FALSE(h.newest);
    // After a failed listing the history is that of a location without files: the full window is
    // missing and the location is late. Only folderProblem tells the two apart.
    EXPECT_EQ(h.missing.size(), static_cast<std::size_t>(HistoryDays));
    EXPECT_TRUE(IsLate(h, false));
    EXPECT_EQ(
        DeliveryHistoryOf(files, DayFilesInFolder(files, home.folder() + "backup/008", "008"), Dec18).folderProblem,
        "");
}

struct SpanCase {
    const char* name;
    std::string bytes;
    std::string span;  // "from-to"; empty for a whole day
};

void PrintTo(const SpanCase& c, std::ostream* os) { *os << c.name; }

class PartDayOfFileTest : public ::testing::TestWithParam<SpanCase> {};

// Read from the file, so that a long file is read by its head and its last line only.
TEST_P(PartDayOfFileTest, TheSpanOfAPartDay) {
    TempDir folder;
    folder.write("DF261217.007", GetParam().bytes);
    const std::optional<DaySpan> span = PartDayOfFile(RealFiles(), folder.folder() + "DF261217.007");
    EXPECT_EQ(span ? span->from + "-" + span->to : "", GetParam().span);
}

const std::string Head = "\"007\",\"Corvex\"\r\n\r\n\"\",\"Hall\"\r\n";

// Five-minute lines of four counts up to 20:00: more than the head that is read.
std::string LongFile() {
    // 240 lines of 33 bytes each, 7920 bytes after the head. All have the same length and the last
    // stamp is 20:00.
    std::string text = Head;
    for (int m = 5; m <= 20 * 60; m += 5)
        text += "\"" + std::string(m < 600 ? "0" : "") + std::to_string(m / 60) + ":" + (m % 60 < 10 ? "0" : "") +
                std::to_string(m % 60) + "\",12345,12345,12345,12345\r\n";
    return text;
}

// The start is the first stamp less one interval, and the interval is the step between the first
// two stamps: 10:15 and 10:30 give 15 minutes, so the span begins at 10:00. A single line has no
// step to measure, and 01:00 alone is taken to begin at 00:00. A last stamp of 23:59 or 00:00 ends
// the day, and then there is no span, even for the file whose first line is 23:40. A file without
// stamps, or an empty one, gives no span either.
INSTANTIATE_TEST_SUITE_P(
    Cases, PartDayOfFileTest,
    ::testing::Values(SpanCase{"WholeDayEndsAt2359", DayFileUpTo("24:00"), ""},
                      SpanCase{"HalfAnHour", DayFileUpTo("00:30"), "00:00-00:30"},
                      SpanCase{"LongPartDay", DayFileUpTo("20:45"), "00:00-20:45"},
                      SpanCase{"TwentyMinutesEndAtMidnight", Head + "\"23:40\",1\r\n\"00:00\",1\r\n", ""},
                      SpanCase{"OneHourOfOneLine", Head + "\"01:00\",4\r\n", "00:00-01:00"},
                      SpanCase{"BegunLate", Head + "\"10:15\",1\r\n\"10:30\",1\r\n", "10:00-10:30"},
                      SpanCase{"LongFileReadByItsHeadAndTail", LongFile(), "00:00-20:00"},
                      SpanCase{"NoStamps", Head + "1,2\r\n3,4\r\n", ""}, SpanCase{"Empty", "", ""}),
    [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace tellaris::test
