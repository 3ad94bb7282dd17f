/*
 * Checks how the state shown for a row, the reason for its failure and the totals of a run are
 * worked out from the sessions. The first three tests call RowStateOf, LastFailure and
 * FailureLinesOf on values set by hand. The last two make a real run and take samples from the
 * event hook, because states such as Waiting, Running and CalledAgain are gone once the run is
 * over; after run() they check what remains.
 */
#include <map>
#include <set>

#include "session/row_state.h"
#include "session/step_support.h"
#include "session/run_summary.h"
#include "session_fixture.h"

namespace tellaris::test {
namespace {

// An outcome counts before the step: Ok gives Ok even during CoolDown. With no outcome, an active
// session is Waiting or Running while the run goes and Stopped afterwards, and an inactive one has
// no state.
TEST(RowStateTest, TheSessionDecides) {
    struct Case {
        const char* what;
        bool active;
        Step step;
        Outcome outcome;
        bool runGoing;
        RowState state;
    };
    // Some cases differ only in runGoing. Active, TakeSocket and no outcome give Running during
    // the run and Stopped after it; CalledAgain turns into Failed, since no later round will come.
    const Case cases[] = {
        {"before any run", false, Step::Waiting, Outcome::None, false, RowState::None},
        {"marked, no slot yet", true, Step::Waiting, Outcome::None, true, RowState::Waiting},
        {"admitted", true, Step::TakeSocket, Outcome::None, true, RowState::Running},
        {"connected", true, Step::ReceiveLocationCode, Outcome::None, true, RowState::Running},
        {"succeeded, cooling down", true, Step::CoolDown, Outcome::Ok, true, RowState::Ok},
        {"failed, called again", true, Step::CoolDown, Outcome::CalledAgain, true, RowState::CalledAgain},
        {"failed for good", false, Step::Finished, Outcome::Failed, true, RowState::Failed},
        {"error exit", true, Step::ReceiveClock, Outcome::ErrorExit, false, RowState::Failed},
        {"the outcome stays after the run", false, Step::Finished, Outcome::Ok, false, RowState::Ok},
        {"called again in no later round: its last session failed", false, Step::Finished, Outcome::CalledAgain, false,
         RowState::Failed},
        {"a session the run left unfinished", true, Step::ReceiveClock, Outcome::None, false, RowState::Stopped},
        {"a row the stopped run never admitted", true, Step::Waiting, Outcome::None, false, RowState::Stopped},
        {"readmitted in round 2 and stopped", true, Step::TakeSocket, Outcome::None, false, RowState::Stopped},
        {"a row the run does not call", false, Step::Finished, Outcome::None, true, RowState::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new session for each case, so nothing carries over from the one before.
        LocationSession ses;
        ses.Active = c.active;
        ses.step = c.step;
        ses.outcome = c.outcome;
        EXPECT_EQ(RowStateOf(ses, c.runGoing), c.state);
    }
}

TEST(RowStateTest, TheReasonIsTheFailingStepsOrTheErrorsOwnWords) {
    LocationSession ses;
    ses.failure = {Step::ReceiveClock, ReasonOf(ReasonKind::ReceiveClock)};
    // A failure is still stored in the session, but with these outcomes it must not be reported.
    for (Outcome outcome : {Outcome::None, Outcome::Ok}) {
        ses.outcome = outcome;
        EXPECT_TRUE(LastFailure(ses, "boom").empty());
    }
    // Here the stored reason is used and the error text of the run, boom, is ignored.
    for (Outcome outcome : {Outcome::CalledAgain, Outcome::Failed}) {
        ses.outcome = outcome;
        EXPECT_EQ(ReasonText(LastFailure(ses, "boom")), "Receiving date/time failed!");
    }
    // The outcome is still Failed from the loop above, so the new reason shows at once, with its
    // start address in the text.
    ses.failure = {Step::AskBlock, AskBlockReason(4096)};
    EXPECT_EQ(ReasonText(LastFailure(ses, "boom")), "ask datablock with startaddress 4096 failed");
    // For an error exit the choice is reversed: the error's text is given, although the session
    // still holds the AskBlock reason.
    ses.outcome = Outcome::ErrorExit;
    EXPECT_EQ(LastFailure(ses, "Port number 'x' is not a number"), UnforeseenReason("Port number 'x' is not a number"));
}

// The failure lines of the session log and the analysis report are made from the reason's English text.
TEST(RowStateTest, TheFailureLinesOfAReason) {
    // The log form ends in an open bracket, ready for the round number, as in "failed! (2)".
    const FailureLines clock = FailureLinesOf(ReasonOf(ReasonKind::ReceiveClock));
    EXPECT_EQ(clock.log, " Receiving date/time failed! (");
    EXPECT_EQ(clock.report, " Receiving date/time failed! ");
    const FailureLines pointer = FailureLinesOf(ReasonOf(ReasonKind::ReceivePointer));
    EXPECT_EQ(pointer.log, " receiving pointer for today failed (");
    // This report text ends without the space that the clock's report text has, so the endings
    // differ between reasons.
    EXPECT_EQ(pointer.report, " receiving pointer for today failed");
}

TEST_F(SessionTest, ARunGoesFromWaitingOverRunningToItsOutcome) {
    ctx.settings.SwitchTDO = true;
    SetTodayCounts(addLocation("Good"), 10, 0, 15);
    addLocation("Down").acceptsConnections = false;
    SetTodayCounts(addLocation("Late"), 10, 0, 15);
    // A single slot makes the rows run one after another, which gives the order checked below.
    ctx.settings.MAXCONNECTIONS = 1;
    std::set<std::pair<int, RowState>> seen;
    std::map<int, int> firstRunning;  // row to the first look that saw it running
    int looks = 0;
    t.events.hook = [&] {
        sockets.pump();
        ++looks;
        for (int row = 1; row <= 3; ++row) {
            const RowState state = RowStateOf(session(row), ctx.run.Running);
            seen.insert({row, state});
            // emplace leaves an existing entry alone, so the number of the first look is kept.
            if (state == RowState::Running) firstRunning.emplace(row, looks);
        }
    };
    run();
    EXPECT_TRUE(seen.count({3, RowState::Waiting}));
    EXPECT_TRUE(seen.count({3, RowState::Running}));
    EXPECT_TRUE(seen.count({2, RowState::Running}));
    // Must hold before the lookups below, as operator[] would add a missing row with look 0.
    ASSERT_EQ(firstRunning.size(), 3u);
    EXPECT_LT(firstRunning[1], firstRunning[2]) << "row 1 had the first slot";
    EXPECT_LT(firstRunning[2], firstRunning[3]);
    EXPECT_TRUE(seen.count({2, RowState::CalledAgain})) << "while the run went on";
    EXPECT_EQ(RowStateOf(session(1), ctx.run.Running), RowState::Ok);
    // The same row was seen as CalledAgain during the run; only the end of the run turns that into
    // Failed.
    EXPECT_EQ(RowStateOf(session(2), ctx.run.Running), RowState::Failed) << "the run is over";
    EXPECT_EQ(LastFailure(session(2), ctx.run.ErrorText), ReasonOf(ReasonKind::Connect));
    EXPECT_EQ(RowStateOf(session(3), ctx.run.Running), RowState::Ok);
}

// Down fails in both rounds, while Late fails in round 1 and succeeds in round 2. Late must then
// count as ok only, which gives 2 ok and 1 failed out of 3 called.
TEST_F(SessionTest, ARerunInALaterRoundCountsOnceByItsLastOutcome) {
    SetTodayCounts(addLocation("Good"), 10, 0, 15);
    addLocation("Down").acceptsConnections = false;
    FakeLogger& late = addLocation("Late");
    SetTodayCounts(late, 10, 0, 15);
    late.acceptsConnections = false;
    ctx.settings.SwitchTDO = true;
    ctx.settings.REDIAL = 2;
    // Late answers from round 2 on.
    std::vector<RunSummary> seen;
    t.events.hook = [&] {
        sockets.pump();
        if (ctx.run.Round == 2) late.acceptsConnections = true;
        // Taken at each call of the hook, so the sums are also checked while rows change from one
        // state to another.
        seen.push_back(SummaryOf(ctx));
    };
    run();
    const RunSummary end = SummaryOf(ctx);
    EXPECT_EQ(end.called, 3);
    EXPECT_EQ(end.ok, 2);
    EXPECT_EQ(end.failed, 1);
    EXPECT_EQ(end.stopped, 0);
    EXPECT_EQ(end.round, 0) << "no run is going";
    bool sawRoundTwo = false;
    for (const RunSummary& s : seen) {
        // Stopped is left out of the sum because a row takes that state only when no run is going.
        EXPECT_EQ(s.called, s.waiting + s.running + s.ok + s.calledAgain + s.failed) << "each location once";
        EXPECT_EQ(s.rounds, 2);
        sawRoundTwo = sawRoundTwo || s.round == 2;
    }
    EXPECT_TRUE(sawRoundTwo);
}

}  // namespace
}  // namespace tellaris::test
