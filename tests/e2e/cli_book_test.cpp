/*
 * Runs tellaris-cli over a book, Orvelle.ini, that holds locations a run must leave out, and
 * checks that none of them goes unreported. The tests start the fleet, spoil the book, run with /A
 * and compare the outputs with the expected reason. Where it matters who was called, sim->stop()
 * ends the simulator and returns its tally, so it comes after the run that calls loggers. The
 * --check and --status runs come last and have to tell the same from the files alone.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "fleet_fixture.h"

namespace tellaris::test {
namespace {

// Two loggers booked under one code: the second is never called, and --check names both and exits 1.
TEST_F(FleetRun, ALocationWithAnEarlierLocationsCodeIsNeverCalled) {
    startFleet(3);
    // Location 1 comes earlier in the book and keeps code 101; location 3 gives up its own 103 and
    // is the one left out.
    bookValue(3, "LOCATIONCODE", "101");
    const ProgramResult r = runCli({"/A"});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    const std::string why =
        "Location code 101 is also the code of location 1 (Simulated logger 1 [101]); this "
        "location is not called";
    EXPECT_EQ(r.err, "Orvelle.ini location 3 (Simulated logger 3 [101]): " + why + "\n") << "also with /A";
    EXPECT_TRUE(Contains(r.out, "[101]: never called: " + why + "\n")) << r.out;
    const auto table = FinalTable(r.out);
    ASSERT_EQ(table.size(), 3u) << r.out;
    EXPECT_EQ(table[0]["Total OK"], "OK");
    EXPECT_EQ(table[1]["Total OK"], "OK");
    // Unchecked with an empty cell means never called; a location that was called and failed shows
    // "-" instead.
    EXPECT_FALSE(table[2].checked) << r.out;
    EXPECT_EQ(table[2]["Total OK"], "");
    const std::string served = sim->stop();
    // One connection each for locations 1 and 2.
    EXPECT_TRUE(Contains(served, "served 2 connections")) << served;
    EXPECT_FALSE(Contains(served, "logger 3:")) << served;

    const ProgramResult check = runCli({"--check"});
    EXPECT_EQ(check.exitCode, 1) << check.out;
    EXPECT_TRUE(Contains(check.out,
                         ", location 3 (Simulated logger 3 [101]): LOCATIONCODE=101: also the code of "
                         "location 1 (line "))
        << check.out;
}

// A book past the table's room: the first 1000 locations are run, and standard error says how many were not.
TEST_F(FleetRun, LocationsPastTheTablesRoomAreNamedOnStandardErrorAlsoWithTheASwitch) {
    startFleet(1);
    std::string book = home.read("Orvelle.ini");
    // k runs from 2 to 1002, which adds 1001 locations to the fleet's one: 1002 in all, two more
    // than the table holds. The added ones have a code and AUTOSTART but no address or port.
    for (int k = 2; k <= 1002; ++k) book += "[LOCATION]\nLOCATIONCODE=X" + std::to_string(k) + "\nAUTOSTART=1\n";
    home.write("Orvelle.ini", book);
    const ProgramResult r = runCli({"/A"});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    // The whole of standard error is compared, so the added locations within the first 1000 must
    // not be named there.
    EXPECT_EQ(r.err, "Orvelle.ini: 2 locations after the first 1000 left out; a run never calls them\n");
    EXPECT_TRUE(Contains(r.out, "Simulated logger 1 127.0.0.1:" + std::to_string(sim->port(1)) + " [101]: OK ("))
        << r.out;

    const ProgramResult check = runCli({"--check"});
    EXPECT_EQ(check.exitCode, 1) << check.out;
    // Location 1001 is named by its code X1001, and 1002 is the "1 more".
    EXPECT_TRUE(Contains(check.out,
                         ": location 1001 ([X1001]) and 1 more beyond the first 1000: a run stops reading "
                         "Orvelle.ini here and never calls them\n"))
        << check.out;
}

// Every way a run leaves a location out: each is named on standard error also with /A and in the closing
// lines with its reason, is "never called" in the JSON, the metrics and --status, never fresh with
// another's days, fails the exit status, and --check names it.
TEST_F(FleetRun, EveryLocationLeftOutIsNamedWithItsReasonAndFailsTheNight) {
    startFleet(6);
    // 300 digits are more than the 255 bytes a file name may have on the usual Linux file systems.
    const std::string longCode(300, '7');
    bookValue(2, "LOCATIONCODE", "101");
    bookValue(3, "PORTNUMBER", "70000");
    bookValue(4, "AUTOSTART", "yes");
    // A plain file in the folder's place stops the folder from being made for root too, which
    // permissions would not.
    home.write("backup/105", "a file where the folder goes");
    bookValue(6, "LOCATIONCODE", longCode);
    const std::string metrics = home.folder() + "tellaris.prom";
    const ProgramResult r = runCli({"/A", "--json", "--metrics", metrics});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    // In book order: reasons[i] belongs to location i + 2, as location 1 is the sound one. The
    // backup folder of location 5, for example, is reasons[3].
    const std::vector<std::string> reasons = {
        "Location code 101 is also the code of location 1 (Simulated logger 1 [101]); this location is not called",
        "PORTNUMBER value '70000' is not a port from 1 to 65535: the location is not called",
        "AUTOSTART value 'yes' is not a number",
        "the backup folder " + home.folder() + "backup/105 cannot be made",
        "Location code not usable as a folder name: " + longCode,
    };
    for (std::size_t i = 0; i < reasons.size(); ++i) {
        const int k = static_cast<int>(i) + 2;
        EXPECT_TRUE(Contains(
            r.err, "Orvelle.ini location " + std::to_string(k) + " (Simulated logger " + std::to_string(k) + " "))
            << r.err;
        EXPECT_EQ(Count(r.err, "]): " + reasons[i] + "\n"), 1) << reasons[i] << "\n" << r.err;
        EXPECT_EQ(Count(r.out, "]: never called: " + reasons[i] + "\n"), 1) << reasons[i] << "\n" << r.out;
    }
    EXPECT_TRUE(Contains(sim->stop(), "served 1 connections")) << "only location 1 is called";

    // The JSON follows the plain text, so it starts at the last line that opens with a brace; the
    // + 1 steps over the line end before it.
    const std::string json = r.out.substr(r.out.rfind("\n{") + 1);
    const nlohmann::json doc = nlohmann::json::parse(json);
    EXPECT_EQ(doc["run"]["left_out"], 5);
    EXPECT_EQ(doc["summary"]["never_called"], 5);
    for (std::size_t i = 0; i < reasons.size(); ++i) {
        // The JSON array counts from 0 and has location 1 first, so location 2 is at index 1.
        const auto& location = doc["locations"][i + 1];
        EXPECT_EQ(location["state"], "never_called") << location;
        EXPECT_EQ(location["never_called"], reasons[i]);
        EXPECT_EQ(location["late"], false);
    }
    EXPECT_TRUE(doc["locations"][1]["newest_day"].is_null()) << "never with location 1's days";

    // Each series once: a scraper refuses a file with a series twice.
    std::set<std::string> series;
    std::istringstream lines(home.read("tellaris.prom"));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        // What stands before the last space is the series with its labels, the rest is its value.
        // insert() gives false in second when the series was there already, even with another
        // value.
        EXPECT_TRUE(series.insert(line.substr(0, line.rfind(' '))).second) << line;
    }
    EXPECT_TRUE(Contains(home.read("tellaris.prom"), "\ntellaris_run_locations_left_out 5\n"));
    EXPECT_EQ(Count(home.read("tellaris.prom"), "\ntellaris_location_never_called{"), 5);

    const ProgramResult status = runCli({"--status"});
    EXPECT_EQ(status.exitCode, 1) << status.out;
    for (const std::string& reason : reasons) EXPECT_EQ(Count(status.out, ", never called: " + reason + "\n"), 1);
    EXPECT_TRUE(Contains(status.out, "5 locations never called:\n  location 2 (")) << status.out;

    const ProgramResult check = runCli({"--check"});
    EXPECT_EQ(check.exitCode, 1) << check.out;
    // Locations 2 to 6 are the five spoilt above.
    for (int k = 2; k <= 6; ++k)
        EXPECT_TRUE(Contains(check.out, ", location " + std::to_string(k) + " (")) << k << "\n" << check.out;
}

}  // namespace
}  // namespace tellaris::test
