/*
 * Checks that a failure reason survives being stored and read back, by its short name or by its
 * English text, and that it can be shown in several languages. A reason outside the fixed kinds
 * has no name, so its own words carry it through unchanged. The language codes and the placeholder
 * filling that such texts use are tested here too.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/fill.h"
#include "core/reason.h"

namespace tellaris {
namespace {

// AskBlock carries a start address, so it has a factory of its own; 4096 makes that number part of
// the round trip.
Reason Sample(ReasonKind kind) { return kind == ReasonKind::AskBlock ? AskBlockReason(4096) : ReasonOf(kind); }

// Each kind of the table has a name of its own, read back as the same reason, and an English text of its
// own, which a record without names is read by.
TEST(ReasonTest, EveryKindHasANameAndAnEnglishTextOfItsOwn) {
    std::set<std::string> names;
    std::set<std::string> texts;
    for (const ReasonKind kind : StepReasonKinds()) {
        const Reason reason = Sample(kind);
        const std::string name = ReasonKey(reason);
        // insert().second is false for a duplicate, so two kinds sharing a name fail here; the
        // next line does the same for the texts.
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_TRUE(texts.insert(ReasonText(reason)).second) << ReasonText(reason);
        EXPECT_EQ(ReasonOfKey(name), reason) << name;
        EXPECT_FALSE(ReasonWord(reason, Language::English).empty()) << name;
        EXPECT_EQ(ReasonOfEnglish(ReasonText(reason)), reason) << name;
    }
    EXPECT_EQ(ReasonText(AskBlockReason(512)), "ask datablock with startaddress 512 failed");
    // The address must be a number: with x, or with nothing between the spaces as in the next
    // check, the whole sentence is kept as an unforeseen reason.
    EXPECT_EQ(ReasonOfEnglish("ask datablock with startaddress x failed"),
              UnforeseenReason("ask datablock with startaddress x failed"));
    EXPECT_EQ(ReasonOfEnglish("ask datablock with startaddress  failed"),
              UnforeseenReason("ask datablock with startaddress  failed"));
    EXPECT_EQ(ReasonLine(ReasonOf(ReasonKind::ReceiveClock), Language::English),
              "clock: no answer \xE2\x80\x93 Receiving date/time failed!");
}

TEST(ReasonTest, ANameWithoutItsParameterOrWithOneTooManyIsNoReason) {
    // A parameter of six digits is refused too, as is one given to a kind that takes none.
    for (const char* name : {"ask-block", "ask-block x", "ask-block 123456", "receive-clock 5", "ask-moon", ""})
        EXPECT_FALSE(ReasonOfKey(name)) << name;
}

TEST(ReasonTest, AnUnforeseenErrorIsItsWordsInEveryLanguage) {
    const Reason error = UnforeseenReason("Port number 'x' is not a number");
    for (const Language language : {Language::English, Language::Dutch, Language::German, Language::French}) {
        EXPECT_EQ(ReasonText(error, language), "Port number 'x' is not a number");
        EXPECT_EQ(ReasonLine(error, language), "Port number 'x' is not a number");
    }
    EXPECT_EQ(ReasonKey(error), "");
    EXPECT_EQ(ReasonOfEnglish("Port number 'x' is not a number"), error);
    EXPECT_TRUE(ReasonOfEnglish("").empty());
    EXPECT_EQ(ReasonText(Reason{}), "");
}

TEST(LanguageTest, TheWindowReadsGermanAsDAndStartUpAsDL) {
    EXPECT_EQ(LanguageOf("NL"), Language::Dutch);
    EXPECT_EQ(LanguageOf("D"), Language::German);
    // A code that is not recognised falls back to English. The two readers differ on German, so
    // each one's German code is English to the other.
    EXPECT_EQ(LanguageOf("DL"), Language::English);
    EXPECT_EQ(LanguageOf("FR"), Language::French);
    EXPECT_EQ(LanguageOf(""), Language::English);
    EXPECT_EQ(StartupLanguageOf("DL"), Language::German);
    EXPECT_EQ(StartupLanguageOf("D"), Language::English);
    EXPECT_EQ(StartupLanguageOf("NL"), Language::Dutch);
}

TEST(FillTest, EachPlaceholderIsFilledOnceInOnePass) {
    EXPECT_EQ(Fill("%1 of the last %2 days: %3", {"3", "14", "06-12-2026"}), "3 of the last 14 days: 06-12-2026");
    // %2 brings in the text "%1", which stays as it is, while the %1 of the pattern becomes a.
    EXPECT_EQ(Fill("%2, %1", {"a", "%1"}), "%1, a") << "a value is never filled in again";
    // With one value, %3 has nothing to fill it and stays, as does a percent sign without a digit.
    EXPECT_EQ(Fill("100% %3 %", {"a"}), "100% %3 %");
}

}  // namespace
}  // namespace tellaris
