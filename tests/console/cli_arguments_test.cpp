/*
 * Checks how the console program's argument list is split into its own options, the switches
 * handed on, and a refusal. The tests pass word lists to ReadCliArguments and look at the action,
 * the options with their values, and the exact refusal line. The accepted combinations and the
 * refused ones complement each other, so a new option usually concerns both, and the usage text
 * too.
 */
#include "console/cli_arguments.h"

#include <gtest/gtest.h>

namespace tellaris::test {
namespace {

using Action = CliArguments::Action;

// The two options are taken out and the rest keeps its order and spelling, including the empty
// word, the dash form and the unprefixed xTDO. Dropping the empty word would shift the places of
// the switches after it.
TEST(CliArgumentsTest, OurWordsAreReadAndTheSwitchesHandedOnInTheirOrder) {
    const CliArguments read = ReadCliArguments({"/A", "--check", "", "--reach", "-s", "xTDO", "/e"});
    EXPECT_EQ(read.action, Action::Go);
    EXPECT_TRUE(read.has("check"));
    EXPECT_TRUE(read.has("reach"));
    EXPECT_FALSE(read.has("status"));
    EXPECT_EQ(read.switches(), (std::vector<std::string>{"/A", "", "-s", "xTDO", "/e"}));
}

TEST(CliArgumentsTest, HelpAndVersionAreAskedFor) {
    EXPECT_EQ(ReadCliArguments({"--help"}).action, Action::Help);
    // Help is answered even after a switch, and below even beside another option, instead of a
    // refusal or a run.
    EXPECT_EQ(ReadCliArguments({"/A", "-h"}).action, Action::Help);
    EXPECT_EQ(ReadCliArguments({"--version"}).action, Action::Version);
    EXPECT_EQ(ReadCliArguments({"/A"}).action, Action::Go);
    EXPECT_EQ(ReadCliArguments({"--status", "--json", "--mail"}).action, Action::Go);
    EXPECT_EQ(ReadCliArguments({"--help", "--json"}).action, Action::Help);
}

TEST(CliArgumentsTest, AWordOfOursThatDoesNotFitIsRefusedWithOneLineNamingIt) {
    // Each case pairs a command line with its whole refusal, so the wording is part of the
    // contract. The cases cover near misses that get a suggestion, words too far off for one,
    // absent values, options that exclude or require another, and repeats. For --metrix=night.prom
    // only the part before the equals sign is named.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--stauts"}, "tellaris-cli: --stauts: did you mean --status?"},
        {{"/A", "--check", "--reachh"}, "tellaris-cli: --reachh: did you mean --reach?"},
        // Words the switch rule reads as no switch: a mistyped option never starts a full collection.
        {{"-status"}, "tellaris-cli: -status: did you mean --status?"},
        {{"/A", "/TOD"}, "tellaris-cli: /TOD: did you mean /TDO?"},
        {{"A"}, "tellaris-cli: A: did you mean /A?"},
        {{"--"}, "tellaris-cli: -- is neither a switch nor an option (tellaris-cli --help lists them)"},
        {{"--metrix=night.prom"}, "tellaris-cli: --metrix: did you mean --metrics?"},
        {{"collect"}, "tellaris-cli: collect is neither a switch nor an option (tellaris-cli --help lists them)"},
        {{"--metrics", ""}, "tellaris-cli: --metrics needs a FILE"},
        {{"--metrics="}, "tellaris-cli: --metrics needs a FILE"},
        {{"--status", "--metrics", "night.prom"}, "tellaris-cli: --metrics does not go with --status"},
        {{"--check", "--json"}, "tellaris-cli: --json does not go with --check"},
        {{"--late", "--status"}, "tellaris-cli: --late does not go with --status"},
        {{"--mail"}, "tellaris-cli: --mail goes with --status"},
        {{"--json", "/A", "--json"}, "tellaris-cli: --json is given twice; give it once"},
        {{"--metrics", "a", "--metrics", "b"}, "tellaris-cli: --metrics is given twice; give it once"},
        {{"--reach"}, "tellaris-cli: --reach goes with --check"},
        {{"--status", "--reach"}, "tellaris-cli: --reach goes with --check"},
        {{"--check", "--status"}, "tellaris-cli: --check and --status do not go together; give one"},
        {{"--check=yes"}, "tellaris-cli: Unexpected value after '--check'."},
        {{"--from", "2026-03-01"}, "tellaris-cli: --from goes with --export"},
        {{"--export", "a.csv", "--to", "x", "--to", "y"}, "tellaris-cli: --to is given twice; give it once"},
        {{"--archive-import", "--location", "7"}, "tellaris-cli: --location goes with --export"},
    };
    for (const auto& [arguments, refusal] : cases) {
        const CliArguments read = ReadCliArguments(arguments);
        // The message prints the first word, so a case needs at least one argument.
        EXPECT_EQ(read.action, Action::Refused) << arguments.front();
        EXPECT_EQ(read.refusal, refusal);
    }
}

// Searches for the words only, so the usage may be reworded or laid out anew as long as they stay
// in it.
TEST(CliArgumentsTest, TheUsageNamesEverySwitchAndOption) {
    const std::string usage = CliUsage();
    for (const char* word : {"/A", "/S", "/TDO", "/E", "--check", "--reach", "--status", "--version", "-h, --help",
                             "TELLARIS_HOME", "tellaris-cli --check [--reach]"})
        EXPECT_NE(usage.find(word), std::string::npos) << word << "\n" << usage;
}

// The export takes several locations, one --location each, in their order.
TEST(CliArgumentsTest, TheExportTakesEachLocationGiven) {
    // The two locations stand apart, with --from between them, to show that repeats are collected
    // across other options. The quote in 0'7 must come through unchanged.
    const CliArguments read =
        ReadCliArguments({"--export", "a.csv", "--location", "7", "--from", "2026-03-01", "--location", "0'7"});
    // An assertion rather than an expectation: after a refusal the values below would mean
    // nothing, and the refusal line is printed instead.
    ASSERT_EQ(read.action, Action::Go) << read.refusal;
    EXPECT_EQ(read.value("export"), "a.csv");
    EXPECT_EQ(read.value("from"), "2026-03-01");
    EXPECT_EQ(read.values("location"), (std::vector<std::string>{"7", "0'7"}));
}

}  // namespace
}  // namespace tellaris::test
