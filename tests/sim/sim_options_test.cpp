/*
 * Checks how the simulator's command line becomes a SimOptions value and how bad input is turned
 * down. ParseSimOptions either returns the complete options or throws an OptionError whose text
 * names the option and the value. The usage text is held against a list of names kept here by
 * hand, so a new option has to be added to that list too.
 */
#include "sim_options.h"

#include <gtest/gtest.h>

namespace tellaris::test {
namespace {

TEST(SimOptionsTest, ReadsEveryOption) {
    // A value may follow as its own argument or after an equals sign, as with --base-port=0.
    // Switches such as --wrap take no value.
    const sim::SimOptions o = sim::ParseSimOptions(
        {"--loggers",  "12",     "--base-port=0",  "--seconds", "2.5",       "--seed", "99",
         "--days",     "4",      "--interval",     "5",         "--memsize", "65535",  "--delay-ms",
         "250",        "--date", "2026-03-10",     "--time",    "23:59",     "--wrap", "--full-today",
         "--scenario", "s.json", "--write-config", "out",       "--trace"});
    EXPECT_EQ(o.loggers, 12);
    EXPECT_EQ(o.basePort, 0);
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.seed, 99u);
    EXPECT_EQ(o.days, 4);
    EXPECT_EQ(o.intervalMinutes, 5);
    EXPECT_EQ(o.memSize, 65535);
    EXPECT_EQ(o.delayMs, 250);
    EXPECT_EQ(o.date, (sim::SimDate{2026, 3, 10}));
    EXPECT_EQ(o.minuteOfDay, 23 * 60 + 59);
    EXPECT_TRUE(o.wrap && o.fullToday && o.trace);
    EXPECT_EQ(o.scenarioFile, "s.json");
    EXPECT_EQ(o.writeConfigDir, "out");
}

TEST(SimOptionsTest, BadOptionsAreNamedWithTheirValue) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Several cases sit just past a limit: 65536 is one above the largest memory size, 24:00 is
    // one minute after 23:59, and 2026 has no 29 February. --config-only also refuses port 0,
    // which leaves the choice of port to the system at start-up.
    const Case cases[] = {
        {{"--loggers", "0"}, "--loggers: \"0\""},
        {{"--loggers", "ten"}, "--loggers: \"ten\""},
        {{"--base-port", "70000"}, "--base-port: \"70000\""},
        {{"--interval", "7"}, "--interval: 7 is not one of 5, 10, 15, 30, 60"},
        {{"--memsize", "65536"}, "--memsize: \"65536\""},
        {{"--days", "-1"}, "--days: \"-1\""},
        {{"--seconds", "0"}, "--seconds: \"0\""},
        {{"--seed", "-3"}, "--seed: \"-3\""},
        {{"--date", "2026-02-29"}, "--date: \"2026-02-29\""},
        {{"--time", "24:00"}, "--time: \"24:00\""},
        {{"--delay-ms"}, "Missing value after '--delay-ms'"},
        {{"--trace=yes"}, "Unexpected value after '--trace'"},
        {{"extra"}, "extra: unknown option"},
        {{"--frobnicate"}, "--frobnicate: unknown option"},
        {{"--config-only"}, "--config-only: needs --write-config"},
        {{"--config-only", "--write-config", "d", "--base-port", "0"}, "--config-only: needs a fixed --base-port"},
    };
    for (const Case& c : cases) {
        try {
            sim::ParseSimOptions(c.args);
            ADD_FAILURE() << "accepted: " << c.args[0];
        } catch (const sim::OptionError& e) {
            // The expected text may stand anywhere in the message. An exception of another type is
            // not caught here and fails the test.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(SimOptionsTest, HelpNamesEveryOption) {
    const std::string help = sim::SimUsage();
    for (const char* option : {"--loggers", "--base-port", "--seconds", "--seed", "--days", "--interval", "--memsize",
                               "--delay-ms", "--date", "--time", "--wrap", "--full-today", "--scenario",
                               "--write-config", "--config-only", "--trace", "--help"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace tellaris::test
