/*
 * Checks the one-line summary that FleetText builds from a fleet's counts, word for word, in
 * English, Dutch, German and French. Each FleetCase in the table becomes a test of its own, which
 * hands its counts and language to FleetText and compares the answer with the written text. A
 * changed wording needs a changed row here, not new test code.
 */
#include <gtest/gtest.h>

#include "ui/run_state_texts.h"

namespace tellaris {
namespace {

struct FleetCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // ASCII letters, digits or underscores.
    const char* name;
    Language language;
    FleetCounts fleet;
    const char* text;
};

class FleetTextTable : public ::testing::TestWithParam<FleetCase> {};

// Each count of the fleet's line takes the form for one or for more, in every language.
TEST_P(FleetTextTable, EachCountTakesTheFormForOneOrForMore) {
    EXPECT_EQ(FleetText(GetParam().fleet, GetParam().language), GetParam().text);
}

// The first number is the total, the sum of the other five: 1 + 1 + 1 + 1 + 1 = 5. The texts show
// late as 2, the sum of the two counts in its brackets; with TwoOfEach that is 2 + 2 = 4 of 10.
constexpr FleetCounts OneOfEach{5, 1, 1, 1, 1, 1};
constexpr FleetCounts TwoOfEach{10, 2, 2, 2, 2, 2};

// The two cases with zeros fix what is left out: the brackets after 0 late and the part for never
// called, while 0 nothing on file stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, FleetTextTable,
    ::testing::Values(
        FleetCase{"EnglishOne", Language::English, OneOfEach,
                  "5 locations: 1 fresh, 2 late (1 failed last night, 1 answered without new data), 1 nothing on "
                  "file, 1 never called"},
        FleetCase{"DutchOne", Language::Dutch, OneOfEach,
                  "5 locaties: 1 actueel, 2 te laat (1 vannacht mislukt, 1 antwoordde zonder nieuwe gegevens), 1 "
                  "niets aanwezig, 1 nooit gebeld"},
        FleetCase{"DutchTwo", Language::Dutch, TwoOfEach,
                  "10 locaties: 2 actueel, 4 te laat (2 vannacht mislukt, 2 antwoordden zonder nieuwe gegevens), 2 "
                  "niets aanwezig, 2 nooit gebeld"},
        FleetCase{"GermanOne", Language::German, OneOfEach,
                  "5 Standorte: 1 aktuell, 2 verspätet (1 letzte Nacht fehlgeschlagen, 1 antwortete ohne neue Daten), "
                  "1 nichts vorhanden, 1 nie angerufen"},
        FleetCase{"GermanTwo", Language::German, TwoOfEach,
                  "10 Standorte: 2 aktuell, 4 verspätet (2 letzte Nacht fehlgeschlagen, 2 antworteten ohne neue "
                  "Daten), 2 nichts vorhanden, 2 nie angerufen"},
        FleetCase{"FrenchOne", Language::French, OneOfEach,
                  "5 sites : 1 à jour, 2 en retard (1 en échec cette nuit, 1 a répondu sans nouvelles données), 1 "
                  "rien de présent, 1 jamais appelé"},
        FleetCase{"FrenchTwo", Language::French, TwoOfEach,
                  "10 sites : 2 à jour, 4 en retard (2 en échec cette nuit, 2 ont répondu sans nouvelles données), 2 "
                  "rien de présent, 2 jamais appelés"},
        FleetCase{"OneLocation", Language::Dutch, FleetCounts{1, 1, 0, 0, 0, 0},
                  "1 locatie: 1 actueel, 0 te laat, 0 niets aanwezig"},
        FleetCase{"NoneLateSaysNoBrackets", Language::English, FleetCounts{2, 2, 0, 0, 0, 0},
                  "2 locations: 2 fresh, 0 late, 0 nothing on file"}),
    [](const ::testing::TestParamInfo<FleetCase>& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace tellaris
