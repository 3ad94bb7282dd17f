/*
 * Checks how ReadCliArguments parts the program's own options from the switches it hands on, and
 * which action comes out: go, help, version or refused. A refusal carries the one line to print.
 * CliUsage is searched for the words a user may give.
 */
#include "console/cli_arguments.h"

#include <gtest/gtest.h>

namespace tellaris::test {
namespace {

using Action = CliArguments::Action;

TEST(CliArgumentsTest, OurWordsAreReadAndTheSwitchesHandedOnInTheirOrder) {
    // The empty word and the bare "--" stay among the switches; dropping either would shift the
    // places of those after it.
    const CliArguments read = ReadCliArguments({"/A", "--check", "", "--reach", "-s", "xTDO", "--", "A"});
    EXPECT_EQ(read.action, Action::Go);
    EXPECT_TRUE(read.has("check"));
    EXPECT_TRUE(read.has("reach"));
    EXPECT_FALSE(read.has("status"));
    EXPECT_EQ(read.switches(), (std::vector<std::string>{"/A", "", "-s", "xTDO", "--", "A"}));
}

TEST(CliArgumentsTest, HelpAndVersionAreAskedFor) {
    EXPECT_EQ(ReadCliArguments({"--help"}).action, Action::Help);
    // A switch in front does not keep help from being the answer.
    EXPECT_EQ(ReadCliArguments({"/A", "-h"}).action, Action::Help);
    EXPECT_EQ(ReadCliArguments({"--version"}).action, Action::Version);
    EXPECT_EQ(ReadCliArguments({"/A"}).action, Action::Go);
}

TEST(CliArgumentsTest, AWordOfOursThatDoesNotFitIsRefusedWithOneLineNamingIt) {
    // --reach needs --check, so alone and beside --status it gets the same line. The last case is
    // a known option given a value it does not take.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--stauts"}, "tellaris-cli: unknown option --stauts (tellaris-cli --help lists them)"},
        {{"/A", "--check", "--reachh"}, "tellaris-cli: unknown option --reachh (tellaris-cli --help lists them)"},
        {{"--reach"}, "tellaris-cli: --reach goes with --check"},
        {{"--status", "--reach"}, "tellaris-cli: --reach goes with --check"},
        {{"--check", "--status"}, "tellaris-cli: --check and --status do not go together; give one"},
        {{"--check=yes"}, "tellaris-cli: Unexpected value after '--check'."},
    };
    for (const auto& [arguments, refusal] : cases) {
        const CliArguments read = ReadCliArguments(arguments);
        // The last word given tells a failing case apart.
        EXPECT_EQ(read.action, Action::Refused) << arguments.back();
        EXPECT_EQ(read.refusal, refusal);
    }
}

TEST(CliArgumentsTest, TheUsageNamesEverySwitchAndOption) {
    const std::string usage = CliUsage();
    for (const char* word : {"/A", "/S", "/TDO", "/E", "--check", "--reach", "--status", "--version", "-h, --help",
                             "TELLARIS_HOME", "tellaris-cli --check [--reach]"})
        EXPECT_NE(usage.find(word), std::string::npos) << word << "\n" << usage;
}

}  // namespace
}  // namespace tellaris::test
