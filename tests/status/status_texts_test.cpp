/*
 * Checks the summary line, the verdict wording and the counted words in several languages, from
 * figures and statuses filled in by hand. The words come from one set of texts per language, in
 * which a countable word has a form for one and a form for other counts.
 */
#include <gtest/gtest.h>

#include "status/status_texts.h"
#include "status/verdict.h"

namespace tellaris {
namespace {

TEST(SummaryLineTest, CountsEachStateOnceAndTheLocationsToCallWhenTheRunEndedFirst) {
    // The fourth, sixth, seventh and eleventh figures are the OK, failed, stopped and not-called
    // counts. Failed is shown even at 0; stopped and not called are left out then. An eleventh
    // figure above zero also turns "called" into "to call", as in 0 + 1 + 11 = 12.
    EXPECT_EQ(SummaryLine({3, 0, 0, 2, 0, 1, 0, 0, 2, false}), "3 locations called: 2 OK, 1 failed");
    EXPECT_EQ(SummaryLine({4, 0, 0, 1, 0, 1, 2, 0, 1, false}), "4 locations called: 1 OK, 1 failed, 2 stopped");
    EXPECT_EQ(SummaryLine({1, 0, 0, 1, 0, 0, 0, 0, 1, false}), "1 location called: 1 OK, 0 failed");
    EXPECT_EQ(SummaryLine({12, 0, 0, 0, 0, 1, 0, 0, 1, false, 11}),
              "12 locations to call: 0 OK, 1 failed, 11 not called");
    EXPECT_EQ(SummaryLine({12, 0, 0, 0, 0, 1, 0, 0, 1, false, 11}, Language::Dutch),
              "12 locaties te bellen: 0 OK, 1 mislukt, 11 niet gebeld");
    EXPECT_EQ(SummaryLine({1, 0, 0, 1, 0, 0, 0, 0, 1, false}, Language::German),
              "1 Standort angerufen: 1 OK, 0 fehlgeschlagen");
}

TEST(StatusTextsTest, AVerdictInEachLanguage) {
    LocationStatus l;
    l.behind = true;
    l.leftOut = LeftOutCause{LeftOutKind::UnusablePort, "70000", 0, {}};
    EXPECT_EQ(VerdictWords(l, Verdict::NeverCalled, Language::French),
              "jamais appelé : La valeur PORTNUMBER '70000' n'est pas un port de 1 à 65535 : le site n'est pas appelé");
    // The words follow the verdict passed in, so the leftOut cause still set here does not show.
    // Without a newest day there are no nights to count.
    EXPECT_EQ(VerdictWords(l, Verdict::OkStillLate, Language::Dutch), "OK, nog te laat, niets aanwezig");
    l.history.newest = std::chrono::year{2026} / 12 / 14;
    l.history.ageNights = 4;
    EXPECT_EQ(StillLateWords(l, Language::German), "OK, noch verspätet 4 Nächte");
    EXPECT_EQ(VerdictWords(l, Verdict::Late, Language::Dutch), "te laat");
    EXPECT_EQ(VerdictWords(l, Verdict::Fresh, Language::French), "à jour");
}

TEST(StatusTextsTest, ACountTakesTheFormForOneOrForMore) {
    const StatusTexts& t = StatusTextsFor(Language::English);
    EXPECT_EQ(Counted(0, t.locations), "0 locations");
    EXPECT_EQ(Counted(1, t.locations), "1 location");
    EXPECT_EQ(Counted(2, StatusTextsFor(Language::German).nights), "2 Nächte");
}

}  // namespace
}  // namespace tellaris
