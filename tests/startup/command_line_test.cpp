#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/more/case_name.h"
#include "startup/startup.h"

namespace tellaris {
namespace {

struct CommandLineCase {
    std::vector<std::string> arguments;
    bool a, s, tdo, e;
};

class CommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, SetsTheSwitchesNamed) {
    const auto& c = GetParam();
    Settings settings;
    ParseCommandLine(settings, c.arguments);
    EXPECT_EQ(settings.SwitchA, c.a);
    EXPECT_EQ(settings.SwitchS, c.s);
    EXPECT_EQ(settings.SwitchTDO, c.tdo);
    EXPECT_EQ(settings.SwitchE, c.e);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, CommandLine,
    ::testing::Values(
        CommandLineCase{{}, false, false, false, false}, CommandLineCase{{"/A", "/TDO"}, true, false, true, false},
        CommandLineCase{{"-s"}, false, true, false, false}, CommandLineCase{{"/a"}, true, false, false, false},
        CommandLineCase{{"-A"}, true, false, false, false}, CommandLineCase{{"xA"}, true, false, false, false},
        CommandLineCase{{"/tdo"}, false, false, true, false}, CommandLineCase{{"/e"}, false, false, false, true},
        // The first character goes whatever it is: "A" alone leaves nothing, "/AS" is no switch.
        CommandLineCase{{"A"}, false, false, false, false}, CommandLineCase{{"/AS"}, false, false, false, false},
        CommandLineCase{{"/M", "/XXX", "//A", "/A/"}, false, false, false, false},
        // Only tokens 1..6 count: the seventh is ignored.
        CommandLineCase{{"/M", "/M", "/M", "/M", "/M", "/S", "/A"}, false, true, false, false},
        // Two blanks in a row give an empty token that takes a place of its own.
        CommandLineCase{{"/M", "/M", "/M", "/M", "/A", "", "/S"}, true, false, false, false},
        CommandLineCase{{"/A  /S"}, true, true, false, false},
        // An empty argument is an empty token; blanks at the end of the whole text are dropped.
        CommandLineCase{{"", "/A"}, true, false, false, false},
        CommandLineCase{{"/A", "/S "}, true, true, false, false},
        CommandLineCase{{"/M", "/M", "/M", "/M", "/M", "", "/E"}, false, false, false, false},
        // An argument holding blanks splits into tokens of its own.
        CommandLineCase{{"/A /E"}, true, false, false, true}),
    test::NumberedBy([](const CommandLineCase& c) {
        std::string words;
        for (const std::string& argument : c.arguments) words += argument + " ";
        return words;
    }));

TEST(CommandLineParse, ClearsNothingItDidNotSet) {
    Settings settings;
    settings.SwitchE = true;
    ParseCommandLine(settings, {"/A"});
    EXPECT_TRUE(settings.SwitchA);
    EXPECT_TRUE(settings.SwitchE);
}

}  // namespace
}  // namespace tellaris
