/*
 * Checks why an auto-start run leaves a location out, and that the reason reaches the night's
 * status. LoadLocations reads a book written to the test's home folder; LeftOutReason, RowsLeftOut
 * and NightStatusOf are then asked about the same context and must agree. Locations past the
 * book's room have no row to ask about, so they are checked as a bare count.
 */
#include <gtest/gtest.h>

#include "fakes/fake_platform.h"
#include "startup/startup.h"
#include "status/left_out.h"
#include "status/night_status.h"

namespace tellaris {
namespace {

// Location 2 of an auto-start run's book, after location 1 [101], and why the run leaves it out.
struct LeftOutCase {
    const char* name;
    std::string lines;
    std::string reason;  // "" when it is called; "@" stands for the program folder
};

class LeftOutTable : public ::testing::TestWithParam<LeftOutCase> {};

TEST_P(LeftOutTable, EachWayOutHasItsReasonAndALeftOutLocationIsNeverLate) {
    const LeftOutCase& c = GetParam();
    test::TestContext t;
    t.ctx.settings.SwitchA = true;
    t.ctx.settings.BACKUPDATAPATH = t.home.folder() + "backup/";
    // A plain file takes the name of the folder that location 105 needs, so making that folder
    // fails.
    t.home.write("backup/105", "a file where the folder goes");
    // Location 2 is written without its code, AUTOSTART and port, which the case appends, so its
    // section must stay last.
    t.home.write("Orvelle.ini",
                 "BREVANT\n[LOCATION]\nLOCATIONCODE=101\nNAME=One\nAUTOSTART=1\nIPNUMBER=127.0.0.1\n"
                 "PORTNUMBER=4001\n[LOCATION]\nNAME=Two\nIPNUMBER=127.0.0.1\n" +
                     c.lines);
    ASSERT_TRUE(LoadLocations(t.ctx));
    std::string reason = c.reason;
    if (const auto at = reason.find('@'); at != std::string::npos) reason.replace(at, 1, t.home.folder());
    EXPECT_EQ(LeftOutText(LeftOutReason(t.ctx, 2)), reason);
    // Rows count from 1 and status.locations from 0, so row 2 is locations[1] below.
    EXPECT_EQ(RowsLeftOut(t.ctx), reason.empty() ? std::vector<int>{} : std::vector<int>{2});
    // Of two locations with the same code the earlier one keeps it, so location 1 has no reason
    // even in CodeOfAnother.
    EXPECT_TRUE(LeftOutReason(t.ctx, 1).empty());
    const NightStatus status = NightStatusOf(t.ctx);
    EXPECT_EQ(LeftOutText(status.locations[1].leftOut), reason);
    if (!reason.empty()) {
        EXPECT_FALSE(status.locations[1].late) << "never called, not late";
    }
    EXPECT_EQ(status.leftOutCount(), reason.empty() ? 0u : 1u);
}

// NotAskedFor shares code 101 with location 1 and still gives no reason: with AUTOSTART=0 the run
// was not asked to call it, so it does not count as left out. In CodeTooLong the code is plain
// digits, and its length of 300 alone rules it out as a folder name.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeftOutTable,
    ::testing::Values(
        LeftOutCase{"Called", "LOCATIONCODE=102\nAUTOSTART=1\nPORTNUMBER=4002\n", ""},
        LeftOutCase{"NotAskedFor", "LOCATIONCODE=101\nAUTOSTART=0\nPORTNUMBER=4002\n", ""},
        LeftOutCase{"CodeOfAnother", "LOCATIONCODE=101\nAUTOSTART=1\nPORTNUMBER=4002\n",
                    "Location code 101 is also the code of location 1 (One [101]); this location is not called"},
        LeftOutCase{"CodeNamesNoFolder", "LOCATIONCODE=a/b\nAUTOSTART=1\nPORTNUMBER=4002\n",
                    "Location code not usable as a folder name: a/b"},
        LeftOutCase{"CodeTooLong", "LOCATIONCODE=" + std::string(300, '7') + "\nAUTOSTART=1\nPORTNUMBER=4002\n",
                    "Location code not usable as a folder name: " + std::string(300, '7')},
        LeftOutCase{"PortNoPort", "LOCATIONCODE=102\nAUTOSTART=1\nPORTNUMBER=70000\n",
                    "PORTNUMBER value '70000' is not a port from 1 to 65535: the location is not called"},
        LeftOutCase{"AutostartNoNumber", "LOCATIONCODE=102\nAUTOSTART=yes\nPORTNUMBER=4002\n",
                    "AUTOSTART value 'yes' is not a number"},
        LeftOutCase{"BackupFolderCannotBeMade", "LOCATIONCODE=105\nAUTOSTART=1\nPORTNUMBER=4002\n",
                    "the backup folder @backup/105 cannot be made"}),
    [](const ::testing::TestParamInfo<LeftOutCase>& tested) { return std::string(tested.param.name); });

TEST(LeftOutTest, LocationsPastTheBooksRoomAreCountedApart) {
    test::TestContext t;
    EXPECT_EQ(PastTheBookText(t.ctx), "");
    // The count is set directly, with no book loaded; before this, at zero, the text is empty.
    t.ctx.table.LeftOut = 2;
    EXPECT_EQ(PastTheBookText(t.ctx), "2 locations after the first 1000 left out");
    EXPECT_EQ(NightStatusOf(t.ctx).pastTheBook, 2);
}

}  // namespace
}  // namespace tellaris
