/*
 * Checks the exact wording of a location's delivery history: its newest day and age, the missing
 * days, days dated ahead, and what the last calls left on record. DeliveryHistoryOf turns file
 * names and a fixed clock into a history, and DeliveryText turns that into parts joined by a
 * separator, with the record's parts at the end. Some tests then change the history or the record
 * by hand to reach states that file names alone don't give.
 */
#include <gtest/gtest.h>

#include "status/delivery_texts.h"

namespace tellaris {
namespace {

using std::chrono::year_month_day;

year_month_day Day(int y, unsigned m, unsigned d) {
    return year_month_day{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
}

// The DF file names of day d of December 2026 for each d.
std::vector<std::string> December(std::initializer_list<int> days) {
    std::vector<std::string> names;
    // Day 4 becomes DF261204.007: the added zero keeps the date at six digits, two each for year,
    // month and day.
    for (int d : days) names.push_back("DF2612" + std::string(d < 10 ? "0" : "") + std::to_string(d) + ".007");
    return names;
}

// Today for the tests below. The fourteen-day window ends the day before, so it runs from 4 to 17
// December and today itself is not counted as missing.
const LocalDateTime Dec18{2026, 12, 18, 7, 30};

// A call on the 18th failed, two nights after one that succeeded. attemptOk is left at its
// default, which the texts report as FAILED, and notOnFile is not set, so the part about days not
// on file appears only once a test fills it in.
LastCalls FailedAfterADownload() {
    LastCalls r;
    r.attemptAt = LocalDateTime{2026, 12, 18, 2, 0, 13};
    r.reason = ReasonOf(ReasonKind::Connect);
    r.successAt = LocalDateTime{2026, 12, 16, 2, 1, 5};
    r.memory = MemoryDays{LocalDateTime{2026, 12, 16, 2, 0, 59}, Day(2026, 12, 7), Day(2026, 12, 15)};
    return r;
}

TEST(DeliveryTextTest, TheHistoryInWords) {
    // The names are not in date order. The newest day not after today is the 16th, so its age is
    // 18 - 16 = 2 nights. Missing are the 4th to the 15th, 12 days, plus the 17th, which makes 13.
    // The two January dates are counted apart.
    const DeliveryHistory h = DeliveryHistoryOf({"DF261216.007", "DF270105.007", "DF270102.007"}, Dec18);
    EXPECT_EQ(DeliveryText(h, "/b/", Language::English, "\n"),
              "newest day 16-12-2026, 2 nights old\n13 of the last 14 days missing: 04-12-2026 to 15-12-2026, "
              "17-12-2026\n2 days dated after today, up to 05-01-2027");
    EXPECT_EQ(DeliveryText(DeliveryHistoryOf(December({4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}), Dec18),
                           "/b/", Language::English),
              "newest day 17-12-2026, 1 night old; none of the last 14 days missing");
    EXPECT_EQ(DeliveryText(DeliveryHistoryOf(std::vector<std::string>{}, Dec18), "/b/", Language::English),
              "no day on file in /b/; 14 of the last 14 days missing: 04-12-2026 to 17-12-2026");
}

// The record of the last calls splits the missing days by what the memory held, and says how the last
// attempt went; without a record its message stands in its place.
TEST(DeliveryTextTest, MissingDaysOlderThanTheMemoryHeldAreLostAndTheLastAttemptFollows) {
    // Missing are the 6th, 7th, 10th, 11th and 17th. The 6th is older than the oldest day held,
    // the 7th, so it is lost and the two are not joined in one range. The 17th is newer than the
    // newest day held, the 15th, and still counts as in the logger, so being past that end does
    // not make a day lost. The 10th and 11th share a fate and form one range.
    const DeliveryHistory h = DeliveryHistoryOf(December({4, 5, 8, 9, 12, 13, 14, 15, 16}), Dec18);
    LastCalls r = FailedAfterADownload();
    const LastCallsRead read{r, "", false, "/p/LastCalls/calls.007"};
    EXPECT_EQ(DeliveryText(h, "/b/", Language::English, "\n", &read),
              "newest day 16-12-2026, 2 nights old\n5 of the last 14 days missing: 06-12-2026 (lost), 07-12-2026 "
              "(still in the logger), 10-12-2026 to 11-12-2026 (still in the logger), 17-12-2026 (still in the "
              "logger)\nlast attempt 18-12-2026 02:00:13 FAILED (Connection with corvexlogger failed (IP)!)\nlast "
              "success 16-12-2026 02:01:05\nthe logger held 07-12-2026 to 15-12-2026 on 16-12-2026");
    r.memory->notOnFile = 110;
    EXPECT_EQ(LastCallsText({r, "", false, ""}, Language::English),
              "last attempt 18-12-2026 02:00:13 FAILED (Connection with corvexlogger failed (IP)!); last success "
              "16-12-2026 02:01:05; the logger held 07-12-2026 to 15-12-2026 on 16-12-2026; "
              "110 days in the logger not on file yet");
    // After a successful attempt the last-success part drops out and so does the reason, although
    // both fields are still filled.
    r.attemptOk = true;
    // A memory without an oldest and newest day is still reported, as holding no day. Without any
    // memory that part is left out altogether.
    r.memory->oldest.reset();
    r.memory->newest.reset();
    r.memory->notOnFile = 1;
    EXPECT_EQ(LastCallsText({r, "", false, ""}, Language::English),
              "last attempt 18-12-2026 02:00:13 OK; the logger held no day on 16-12-2026; 1 day in the logger not on "
              "file yet");
    // Without a record nothing is known of the logger's memory, so the missing days carry no fate.
    // The 6th and 7th, kept apart above, now join in one range.
    const LastCallsRead missing{std::nullopt, "no calls on record yet (/p/LastCalls/calls.007)", true,
                                "/p/LastCalls/calls.007"};
    EXPECT_EQ(DeliveryText(h, "/b/", Language::English, "; ", &missing),
              "newest day 16-12-2026, 2 nights old; 5 of the last 14 days missing: 06-12-2026 to 07-12-2026, "
              "10-12-2026 to 11-12-2026, 17-12-2026; no calls on record yet (/p/LastCalls/calls.007)");
}

TEST(DeliveryTextTest, APartDaySaysItsSpanAndWhetherTheLoggerStillHoldsIt) {
    // The names give a history with nothing missing; the next lines turn the 17th by hand into a
    // day with only its first half hour on file. It stands in missing as well as in partDays, and
    // newest and ageNights step back to the 16th to match.
    DeliveryHistory h = DeliveryHistoryOf(December({4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}), Dec18);
    h.newest = Day(2026, 12, 16);
    h.ageNights = 2;
    h.missing = {Day(2026, 12, 17)};
    h.partDays = {{Day(2026, 12, 17), {"00:00", "00:30"}}};
    LastCalls r = FailedAfterADownload();
    r.memory = MemoryDays{LocalDateTime{2026, 12, 17, 0, 30, 59}, Day(2026, 9, 11), Day(2026, 12, 17), 110};
    const LastCallsRead read{r, "", false, "/p/LastCalls/calls.007"};
    EXPECT_EQ(DeliveryText(h, "/b/", Language::English, "\n", &read),
              "newest day 16-12-2026, 2 nights old\n1 of the last 14 days missing: 17-12-2026 (part day, "
              "00:00-00:30, still in the logger)\nlast attempt 18-12-2026 02:00:13 FAILED (Connection with "
              "corvexlogger failed (IP)!)\nlast success 16-12-2026 02:01:05\nthe logger held 11-09-2026 to "
              "17-12-2026 on 17-12-2026\n110 days in the logger not on file yet");
}

struct LanguageCase {
    Language language;
    const char* name;
    const char* history;  // the history of MissingDaysOlderThan... with its record
    const char* bareFailure;
    const char* damaged;
};

// GoogleTest finds this by argument-dependent lookup and prints the language name when a case
// fails; without it the struct would show as raw bytes.
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class DeliveryTextLanguageTest : public ::testing::TestWithParam<LanguageCase> {};

// Each language words the whole history, the record's reason in the words of the reason's own table; a
// failure without a reason on record has no empty brackets; a damaged record names its file.
TEST_P(DeliveryTextLanguageTest, TheHistoryAndTheRecordInOneLanguage) {
    const LanguageCase& c = GetParam();
    const DeliveryHistory h = DeliveryHistoryOf(December({4, 5, 8, 9, 12, 13, 14, 15, 16}), Dec18);
    LastCalls r = FailedAfterADownload();
    // The record keeps a kind of reason and not its words, so the same record can be worded in
    // four languages.
    r.reason = ReasonOf(ReasonKind::ReceiveClock);
    const LastCallsRead read{r, "", false, "/p/LastCalls/calls.007"};
    EXPECT_EQ(DeliveryText(h, "/b/", c.language, " | ", &read), c.history);
    // These lines strip the record used above, so they come after the full text is checked. No
    // memory means no part about the logger, while a missing success time gets a phrase of its
    // own.
    r.reason = {};
    r.memory.reset();
    r.successAt.reset();
    EXPECT_EQ(LastCallsText({r, "", false, ""}, c.language, " | "), c.bareFailure);
    // English repeats this message with its line number; the other three languages use their own
    // sentence with the file name and drop that detail. The third value is false here and true
    // where no calls are on record yet.
    const LastCallsRead damaged{std::nullopt, "the record of the last calls calls.007 is damaged: line 1", false,
                                "calls.007"};
    EXPECT_EQ(LastCallsText(damaged, c.language), c.damaged);
}

// Dates keep the day-month-year form in the four languages. The last argument puts the language
// name in the test's name, so these names must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Languages, DeliveryTextLanguageTest,
    ::testing::Values(
        LanguageCase{Language::English, "English",
                     "newest day 16-12-2026, 2 nights old | 5 of the last 14 days missing: 06-12-2026 (lost), "
                     "07-12-2026 (still in the logger), 10-12-2026 to 11-12-2026 (still in the logger), 17-12-2026 "
                     "(still in the logger) | last attempt 18-12-2026 02:00:13 FAILED (Receiving date/time failed!) | "
                     "last success 16-12-2026 02:01:05 | the logger held 07-12-2026 to 15-12-2026 on 16-12-2026",
                     "last attempt 18-12-2026 02:00:13 FAILED | no success on record",
                     "the record of the last calls calls.007 is damaged: line 1"},
        LanguageCase{Language::Dutch, "Dutch",
                     "nieuwste dag 16-12-2026, 2 nachten oud | 5 van de laatste 14 dagen ontbreken: 06-12-2026 "
                     "(verloren), 07-12-2026 (nog in de logger), 10-12-2026 t/m 11-12-2026 (nog in de logger), "
                     "17-12-2026 (nog in de logger) | laatste poging 18-12-2026 02:00:13 mislukt (Ontvangen van "
                     "datum/tijd mislukt!) | laatst gelukt 16-12-2026 02:01:05 | de logger bevatte 07-12-2026 t/m "
                     "15-12-2026 op 16-12-2026",
                     "laatste poging 18-12-2026 02:00:13 mislukt | nog nooit gelukt",
                     "het verslag van de laatste oproepen calls.007 is onbruikbaar"},
        LanguageCase{Language::German, "German",
                     "neuester Tag 16-12-2026, 2 Nächte alt | 5 der letzten 14 Tage fehlen: 06-12-2026 (verloren), "
                     "07-12-2026 (noch im Logger), 10-12-2026 bis 11-12-2026 (noch im Logger), 17-12-2026 (noch im "
                     "Logger) | letzter Versuch 18-12-2026 02:00:13 fehlgeschlagen (Empfang von Datum/Zeit "
                     "fehlgeschlagen!) | letzter Erfolg 16-12-2026 02:01:05 | der Logger enthielt 07-12-2026 bis "
                     "15-12-2026 am 16-12-2026",
                     "letzter Versuch 18-12-2026 02:00:13 fehlgeschlagen | noch kein Erfolg",
                     "die Aufzeichnung der letzten Anrufe calls.007 ist beschädigt oder unlesbar"},
        LanguageCase{Language::French, "French",
                     "jour le plus récent 16-12-2026, il y a 2 nuits | 5 des 14 derniers jours manquent : 06-12-2026 "
                     "(perdu), 07-12-2026 (encore dans l'enregistreur), 10-12-2026 au 11-12-2026 (encore dans "
                     "l'enregistreur), 17-12-2026 (encore dans l'enregistreur) | dernière tentative 18-12-2026 "
                     "02:00:13 échouée (Réception de la date/heure échouée !) | dernière réussite 16-12-2026 02:01:05 "
                     "| l'enregistreur contenait du 07-12-2026 au 15-12-2026 le 16-12-2026",
                     "dernière tentative 18-12-2026 02:00:13 échouée | aucune réussite enregistrée",
                     "le relevé des derniers appels calls.007 est abîmé ou illisible"}),
    [](const auto& tested) { return std::string(tested.param.name); });

// A folder that cannot be read says so in place of its days, which are not known; the record follows.
TEST(DeliveryTextTest, AFolderThatCannotBeReadSaysSoInEachLanguage) {
    // An empty folder and an unreadable one both give no days, and folderProblem tells them apart.
    // Without it this history would read as 14 days missing.
    DeliveryHistory h = DeliveryHistoryOf(std::vector<std::string>{}, Dec18);
    h.folderProblem = "/b/007/: Permission denied";
    const LastCallsRead none{std::nullopt, "no calls on record yet (/p/calls.007)", true, "/p/calls.007"};
    EXPECT_EQ(DeliveryText(h, "/b/007/", Language::English, "; ", &none),
              "the backup folder cannot be read: /b/007/: Permission denied; no calls on record yet (/p/calls.007)");
    const std::pair<Language, const char*> words[] = {
        {Language::English, "the backup folder cannot be read: /b/007/: Permission denied"},
        {Language::Dutch, "de back-upmap kan niet gelezen worden: /b/007/: Permission denied"},
        {Language::German, "der Sicherungsordner kann nicht gelesen werden: /b/007/: Permission denied"},
        {Language::French, "le dossier de sauvegarde ne peut pas être lu : /b/007/: Permission denied"}};
    for (const auto& [language, text] : words) {
        // With no record passed, DeliveryText gives the folder's problem and nothing more, so both
        // functions must agree. The system's message after the path stays untranslated.
        EXPECT_EQ(DeliveryText(h, "/b/007/", language), text);
        EXPECT_EQ(FolderProblemText(h.folderProblem, language), text);
    }
}

TEST(DeliveryTextTest, TheNewestDayAndAMissingDayOfTheStrip) {
    const DeliveryHistory h = DeliveryHistoryOf(December({17}), Dec18);
    EXPECT_EQ(NewestDayText(h, Language::English), "17-12-2026, 1 night old");
    EXPECT_EQ(NewestDayText(h, Language::German), "17-12-2026, 1 Nacht alt");
    EXPECT_EQ(NewestDayText(DeliveryHistoryOf(std::vector<std::string>{}, Dec18), Language::Dutch), "");
    EXPECT_EQ(MissingDayText("17-12-2026", MissingDayFate::Lost, Language::English), "17-12-2026: missing, lost");
    EXPECT_EQ(MissingDayText("17-12-2026", MissingDayFate::StillInLogger, Language::French),
              "17-12-2026 : manquant, encore dans l'enregistreur");
}

}  // namespace
}  // namespace tellaris
