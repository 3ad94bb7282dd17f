#include <gtest/gtest.h>

#include "fleet_fixture.h"

namespace tellaris::test {
namespace {

// Two loggers booked under one code: the second is never called, and --check names both and exits 1.
TEST_F(FleetRun, ALocationWithAnEarlierLocationsCodeIsNeverCalled) {
    startFleet(3);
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
    EXPECT_FALSE(table[2].checked) << r.out;
    EXPECT_EQ(table[2]["Total OK"], "");
    const std::string served = sim->stop();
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
    for (int k = 2; k <= 1002; ++k) book += "[LOCATION]\nLOCATIONCODE=X" + std::to_string(k) + "\nAUTOSTART=1\n";
    home.write("Orvelle.ini", book);
    const ProgramResult r = runCli({"/A"});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_EQ(r.err, "Orvelle.ini: 2 locations after the first 1000 left out; a run never calls them\n");
    EXPECT_TRUE(Contains(r.out, "Simulated logger 1 127.0.0.1:" + std::to_string(sim->port(1)) + " [101]: OK ("))
        << r.out;

    const ProgramResult check = runCli({"--check"});
    EXPECT_EQ(check.exitCode, 1) << check.out;
    EXPECT_TRUE(Contains(check.out,
                         ": location 1001 ([X1001]) and 1 more beyond the first 1000: a run stops reading "
                         "Orvelle.ini here and never calls them\n"))
        << check.out;
}

}  // namespace
}  // namespace tellaris::test
