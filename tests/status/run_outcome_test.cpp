/*
 * Checks how a finished run is reduced to one exit code. Session outcomes and mail errors are in
 * the context, while lateness, left-out causes and the count past the book are in NightStatus;
 * RunExitCode takes both, with the list of rows the run called.
 */
#include <gtest/gtest.h>

#include "fakes/fake_platform.h"
#include "session/session_steps.h"
#include "status/run_outcome.h"

namespace tellaris {
namespace {

// A run that called locations 1 and 2 of three, and what it leaves behind.
struct ExitCase {
    const char* name;
    Outcome second;        // how location 2's session ended (location 1 ended "OK")
    bool secondBehind;     // location 2 still has nothing from yesterday or later
    LeftOutCause leftOut;  // why location 3 is never called
    int pastTheBook;
    bool mailFailed;
    int exitCode;
};

class RunExitCodeTable : public ::testing::TestWithParam<ExitCase> {};

TEST_P(RunExitCodeTable, TheNightIsGoodOnlyWhenEveryLocationIsCalledAndDelivered) {
    const ExitCase& c = GetParam();
    test::TestContext t;
    t.ctx.table.LocationCount = 3;
    for (const char* name : {"One", "Two", "Three"}) t.ctx.list.addRow(name);
    SetOutcome(t.ctx, 1, Outcome::Ok);
    SetOutcome(t.ctx, 2, c.second);
    if (c.mailFailed) t.ctx.report.MailErrors.push_back("E-mail: [550] refused");
    NightStatus status;
    status.locations.resize(3);
    for (int k = 1; k <= 3; ++k) status.locations[static_cast<std::size_t>(k - 1)].row = k;
    status.locations[1].behind = c.secondBehind;
    status.locations[2].leftOut = c.leftOut;
    status.pastTheBook = c.pastTheBook;
    // Only locations 1 and 2 are passed as called. Location 3 has no outcome, yet EveryOneOk
    // expects Done, so a location that was not called and has no leftOut cause does not spoil the
    // night.
    EXPECT_EQ(RunExitCode(t.ctx, {1, 2}, status), c.exitCode);
}

// Each case after the first changes one thing from it, so each of these is enough on its own for
// NotAllOk. In OneOkStillLate both sessions ended OK, but location 2 is still behind.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunExitCodeTable,
    ::testing::Values(ExitCase{"EveryOneOk", Outcome::Ok, false, {}, 0, false, ExitCode::Done},
                      ExitCase{"OneFailed", Outcome::Failed, false, {}, 0, false, ExitCode::NotAllOk},
                      ExitCase{"OneOkStillLate", Outcome::Ok, true, {}, 0, false, ExitCode::NotAllOk},
                      ExitCase{"OneLeftOut", Outcome::Ok, false, LeftOutCause{LeftOutKind::SharedCode, "101", 1, "One"},
                               0, false, ExitCode::NotAllOk},
                      ExitCase{"PastTheBook", Outcome::Ok, false, {}, 2, false, ExitCode::NotAllOk},
                      ExitCase{"AMailFailed", Outcome::Ok, false, {}, 0, true, ExitCode::NotAllOk}),
    [](const ::testing::TestParamInfo<ExitCase>& tested) { return std::string(tested.param.name); });

TEST(RunExitCodeTest, ARunThatCalledNobodyIsNoGoodNight) {
    test::TestContext t;
    // The status is empty and nothing failed, so the empty list of called rows is itself what
    // gives NotAllOk.
    EXPECT_EQ(RunExitCode(t.ctx, {}, NightStatus{}), ExitCode::NotAllOk);
}

}  // namespace
}  // namespace tellaris
