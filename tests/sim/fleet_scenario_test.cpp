/*
 * Follows the way from command-line options and an optional JSON scenario to a list of logger
 * configurations. Options gives the tests one fixed base, which FleetFromOptions numbers and
 * FleetFromScenario overlays with the scenario's defaults and then each logger's own keys.
 * Mistakes in the scenario end in sim::OptionError, whose text must lead the user to the faulty
 * key.
 */
#include "fleet_scenario.h"

#include <gtest/gtest.h>

namespace tellaris::test {
namespace {

// Date and time are fixed, so no result hangs on the day the tests run. The days are set after
// parsing, and the value 5 later shows which loggers kept the command line's setting.
sim::SimOptions Options() {
    sim::SimOptions o = sim::ParseSimOptions({"--date", "2026-03-10", "--time", "10:07", "--base-port", "41000"});
    o.days = 5;
    return o;
}

TEST(FleetScenarioTest, CommandLineAloneGivesNumberedLoggersOnConsecutivePorts) {
    sim::SimOptions o = Options();
    o.loggers = 3;
    const auto fleet = sim::FleetFromOptions(o);
    ASSERT_EQ(fleet.size(), 3u);
    EXPECT_EQ(fleet[2].number, 3);
    // Code and port follow from the position: the third logger gets 100 + 3 = 103 and 41000 + 2 =
    // 41002.
    EXPECT_EQ(fleet[2].code, 103);
    EXPECT_EQ(fleet[2].port, 41002);
    EXPECT_EQ(fleet[2].days, 5);
}

// The first logger sets few keys, so it shows what falls through from the lower layers; the second
// sets nearly everything, so it shows that each key reaches its field.
TEST(FleetScenarioTest, LoggerKeysOverDefaultsOverTheCommandLine) {
    const std::string json = R"({
      "defaults": {"interval": 30, "delay_ms": 20},
      "loggers": [
        {"code": 7, "silent": ["ReadClock", 11], "damage_check": 3, "damage_times": 2},
        {"interval": 60, "refuse": true, "wrong_date": "2025-01-02", "close_after": "ReadMemory",
         "close_after_times": 4, "today_count": 10, "today_interval_zero": true, "flood": true, "split": 3, "split_gap_ms": 5,
         "surplus_byte": true, "no_ack": true, "memsize": 65100, "wrap": true, "full_today": true, "seed": 4,
         "days": 2, "date": "2026-01-01", "time": "23:59"}
      ]})";
    const auto fleet = sim::FleetFromScenario(json, "s.json", Options());
    ASSERT_EQ(fleet.size(), 2u);
    const auto& a = fleet[0];
    EXPECT_EQ(a.code, 7);
    // Interval 30 comes from the defaults, while days, which neither the defaults nor this logger
    // name, stays at the 5 of Options.
    EXPECT_EQ(a.intervalMinutes, 30);
    EXPECT_EQ(a.faults.delayMs, 20);
    // A command may be given by name or by number in the same list: ReadClock becomes 2 and 11 is
    // taken as it is.
    EXPECT_EQ(a.faults.silent, (std::set<int>{2, 11}));
    EXPECT_EQ(a.faults.damageCheck, (std::set<int>{3}));
    EXPECT_EQ(a.faults.damageTimes, 2);
    EXPECT_FALSE(a.faults.flood);
    EXPECT_EQ(a.days, 5);
    const auto& b = fleet[1];
    // Without a code key the second logger falls back to 100 + 2, although the first one has a
    // code of its own.
    EXPECT_EQ(b.code, 102);
    EXPECT_EQ(b.intervalMinutes, 60);
    EXPECT_TRUE(b.faults.refuse && b.faults.surplusByte && b.faults.noAck && b.faults.todayIntervalZero &&
                b.faults.flood);
    EXPECT_EQ(b.faults.stuckDate, (sim::SimDate{2025, 1, 2}));
    EXPECT_EQ(b.faults.closeAfter, 3);
    EXPECT_EQ(b.faults.closeAfterTimes, 4);
    EXPECT_EQ(b.faults.todayCount, 10);
    EXPECT_EQ(b.faults.splitPieces, 3);
    EXPECT_EQ(b.faults.splitGapMs, 5);
    EXPECT_EQ(b.memSize, 65100);
    EXPECT_TRUE(b.wrap && b.fullToday);
    EXPECT_EQ(b.seed, 4u);
    EXPECT_EQ(b.date, (sim::SimDate{2026, 1, 1}));
    EXPECT_EQ(b.minuteOfDay, 23 * 60 + 59);
    EXPECT_EQ(b.port, 41001);
}

// One logger is listed and four are asked for. The other three are filled in from the defaults,
// with codes and numbers still counted by position, so the fourth gets 104.
TEST(FleetScenarioTest, MoreLoggersThanListedTakeTheDefaults) {
    sim::SimOptions o = Options();
    o.loggers = 4;
    const auto fleet = sim::FleetFromScenario(R"({"defaults": {"days": 1}, "loggers": [{"code": 9}]})", "s.json", o);
    ASSERT_EQ(fleet.size(), 4u);
    EXPECT_EQ(fleet[0].code, 9);
    EXPECT_EQ(fleet[3].code, 104);
    EXPECT_EQ(fleet[3].days, 1);
}

TEST(FleetScenarioTest, MistakesNameTheFileTheLoggerAndTheKey) {
    struct Case {
        std::string json;
        std::string message;
    };
    // Each message holds the path to the mistake. List positions count from 0, so loggers[1] is
    // the second logger.
    const Case cases[] = {
        {"{", "scenario s.json: not valid JSON"},
        {"[]", "scenario s.json: the top level is not an object"},
        {R"({"logers": []})", "scenario s.json.logers: unknown key"},
        {R"({"loggers": [{}, {"intervall": 5}]})", "scenario s.json.loggers[1].intervall: unknown key"},
        {R"({"loggers": [{"interval": 7}]})", "scenario s.json.loggers[0].interval: 7 is not one of"},
        {R"({"defaults": {"memsize": 70000}})", "scenario s.json.defaults.memsize: 70000 is not from 0 to 65535"},
        {R"({"loggers": [{"silent": ["ReadKlok"]}]})",
         "scenario s.json.loggers[0].silent: \"ReadKlok\" is not a command"},
        {R"({"loggers": [{"refuse": 1}]})", "scenario s.json.loggers[0].refuse: 1 is not true or false"},
        {R"({"loggers": [{"wrong_date": "2025-13-01"}]})", "scenario s.json.loggers[0].wrong_date: \"2025-13-01\""},
        {R"({"loggers": [{"time": "7:00"}]})", "scenario s.json.loggers[0].time: \"7:00\""},
        {R"({"loggers": 3})", "scenario s.json.loggers: is not a list"},
    };
    for (const Case& c : cases) {
        try {
            sim::FleetFromScenario(c.json, "s.json", Options());
            // Reached only when the scenario was accepted; without it a mistake that goes
            // unnoticed would pass the test.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const sim::OptionError& e) {
            // Only part of the text is compared, so a message may go on, for instance with the
            // list of permitted intervals.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // The reverse of filling up: two listed loggers do not fit a command line that asks for one,
    // and the surplus is refused rather than dropped.
    sim::SimOptions o = Options();
    o.loggers = 1;
    EXPECT_THROW(sim::FleetFromScenario(R"({"loggers": [{}, {}]})", "s.json", o), sim::OptionError);
}

}  // namespace
}  // namespace tellaris::test
