/*
 * Plays runs against fake loggers to check how often a failed location is called again and how a
 * run comes to its end. A test gives its locations their faults, sets REDIAL and often
 * MAXCONNECTIONS, calls run() and then reads the result from the list columns, the session log,
 * the connect counts and FailCount. Where something has to happen in the middle of a run, a hook
 * on the event pump does it, and that hook also pumps the fake sockets. Settings, locations and
 * hook must be in place before run(), which returns when the run is over. The last test makes no
 * run and calls SessionFailed itself.
 */
#include <gtest/gtest.h>

#include "platform/mail_component.h"
#include "platform/mail_queue.h"
#include "session/link.h"
#include "core/list_cell.h"
#include "session/run_loop.h"
#include "session/session_steps.h"
#include "session_fixture.h"

namespace tellaris::test {
namespace {

// Keeps each mail as one string, the receiver and the text joined by a bar, so that a single
// comparison covers both.
class CountingMail : public MailSender {
public:
    std::optional<MailFailure> send(const MailMessage& mail, const std::atomic<bool>&) override {
        sent.push_back(mail.sendto + "|" + mail.messagetext);
        // An empty optional reports that sending did not fail.
        return std::nullopt;
    }
    int notSentNumber() const override { return 42; }
    int faultNumber() const override { return 2; }
    std::vector<std::string> sent;
};

using RoundsTest = SessionTest;

// Down refuses the connection in each round while Up answers, so the connect counts show how many
// rounds were held. A REDIAL of 0 still gives one round, the same as 1.
TEST(RedialTest, LocationThatAlwaysFailsIsCalledUpToRedialRounds) {
    struct Case {
        int redial;
        int rounds;
        const char* outcome;
    };
    // The mark turns from - to FAILED at the third failure: SessionFailed writes FAILED when
    // FailCount is already above 1, and it stands at 0, 1 and 2 as rounds 1, 2 and 3 fail.
    for (const Case& c : {Case{0, 1, "-"}, Case{1, 1, "-"}, Case{2, 2, "-"}, Case{3, 3, "FAILED"}}) {
        SCOPED_TRACE(c.redial);
        SessionHarness local;  // each case on its own context and loggers
        local.ctx.settings.REDIAL = static_cast<std::uint8_t>(c.redial);
        local.addLocation("Down").acceptsConnections = false;
        local.ctx.settings.SwitchTDO = true;
        SetTodayCounts(local.addLocation("Up"), 10, 0, 15);
        local.run();

        EXPECT_EQ(local.column(1, Column::TotalOK), c.outcome);
        EXPECT_EQ(local.column(1, Column::Connect), "-");
        // Down connects once in each round and Up once in the whole run, so REDIAL 3 gives 3 + 1 =
        // 4. Adding both sockets makes it unimportant which session took which one.
        EXPECT_EQ(local.sockets.sockets[0]->connects + local.sockets.sockets[1]->connects, c.rounds + 1);
        EXPECT_EQ(local.column(2, Column::TotalOK), "OK");
        // The failure lines are written in round 2 only.
        EXPECT_EQ(local.logCount("Down - 101 Connection with corvexlogger failed (IP)! (2)"), c.rounds >= 2 ? 1 : 0);
        EXPECT_EQ(local.logCount("Session closed!"), 1);
        // FailCount goes no higher than 2, so three failed rounds leave min(3, 2) = 2.
        EXPECT_EQ(local.session(1).FailCount, std::min(c.rounds, 2));
    }
}

// Every slot taken and every session released in one pass: the round closes and the next one comes,
// rather than the empty pass after it ending the run; and each round calls a failed row once.
TEST(RedialTest, SessionsThatAllEndInOnePassAreCalledOnceInEveryLaterRound) {
    for (int redial : {2, 3}) {
        SCOPED_TRACE(redial);
        SessionHarness local;
        local.ctx.settings.REDIAL = static_cast<std::uint8_t>(redial);
        // As many slots as rows, so neither row has to wait for the other to release one.
        local.ctx.settings.MAXCONNECTIONS = 2;
        local.addLocation("Down").acceptsConnections = false;
        local.addLocation("Gone").acceptsConnections = false;
        local.run();
        for (int row : {1, 2}) {
            EXPECT_EQ(local.session(row).FailCount, 2) << row;
            EXPECT_EQ(local.column(row, Column::TotalOK), redial == 3 ? "FAILED" : "-") << row;
        }
        EXPECT_EQ(local.logCount("Down - 101 Connection with corvexlogger failed (IP)! (2)"), 1) << local.log();
        EXPECT_EQ(local.logCount("Gone - 102 Connection with corvexlogger failed (IP)! (2)"), 1) << local.log();
        // Two rows in each round make 4 connects for REDIAL 2 and 6 for REDIAL 3; a row called
        // twice in one round would raise the sum.
        EXPECT_EQ(local.sockets.sockets[0]->connects + local.sockets.sockets[1]->connects, redial * 2);
        EXPECT_EQ(local.logCount("Session closed!"), 1);
    }
}

TEST_F(RoundsTest, FailureLinesOfRoundTwoGoToTheLogAndTheReport) {
    ctx.settings.REDIAL = 2;
    // The connection succeeds here and the session fails later, at the clock, because the reply is
    // empty.
    addLocation("Quiet").script[Command::ReadClock] = [](const std::string&, int) { return std::string(); };
    run();
    // The log line carries the round number in brackets and the report line does not. Both rounds
    // fail alike, yet there is one line of each kind.
    EXPECT_EQ(logCount("   Quiet - 101 Receiving date/time failed! (2)\r\n"), 1) << log();
    EXPECT_NE(analysis(1).AnalyseText.find(" Quiet - 101 Receiving date/time failed! \r\n"), std::string::npos);
    EXPECT_EQ(analysis(1).AnalyseCount, 1);
}

TEST_F(RoundsTest, StopWithoutFailureEndsTheRunAtTheNextTurn) {
    ctx.settings.SwitchTDO = true;
    for (int i = 1; i <= 3; ++i) SetTodayCounts(addLocation("L" + std::to_string(i)), 10, 0, 15);
    // Two slots for three rows keep row 3 waiting when the stop comes.
    ctx.settings.MAXCONNECTIONS = 2;
    bool pressed = false;
    t.events.hook = [&] {
        sockets.pump();
        // The location code in the column shows that row 1 is in the middle of its session. The
        // text stays there, so without pressed the hook would press the button again at later
        // calls.
        if (!pressed && column(1, Column::LocCode) == "101") {
            pressed = true;
            PressStartStop(ctx);
        }
    };
    run();

    EXPECT_EQ(logCount("   Application stopped by hand\r\n"), 1);
    EXPECT_EQ(logCount("Session closed!"), 1);
    EXPECT_EQ(column(1, Column::LocCode), "101");  // texts stay as written
    // A session cut off by the stop gets no mark at all, neither OK nor that of a failure.
    EXPECT_EQ(column(1, Column::TotalOK), "");
    EXPECT_EQ(column(2, Column::Connect), "OK");
    EXPECT_EQ(column(3, Column::Connect), "");  // never admitted
    EXPECT_EQ(sockets.connectedNow(), 0);       // abandoned sessions' sockets are closed
    EXPECT_EQ(t.runView.startCaption, "Start");
}

// With a failed row and a round left, a stop ends only the current round. Round 2 is the last one
// for REDIAL 2, so the stop made there ends the run.
TEST_F(RoundsTest, StopAfterAFailureStartsTheNextRoundAndASecondStopEndsIt) {
    ctx.settings.REDIAL = 2;
    ctx.settings.SwitchTDO = true;
    addLocation("Down").acceptsConnections = false;
    SetTodayCounts(addLocation("Up"), 10, 0, 15);
    int stops = 0;
    t.events.hook = [&] {
        sockets.pump();
        const bool failedInThisRound = column(1, Column::TotalOK) == "-";
        // Allows one press in each round: 0 < 1 holds in round 1, then 1 < 1 does not until round
        // 2 makes it 1 < 2. Running keeps the button from being pressed when no run is going.
        if (failedInThisRound && stops < ctx.run.Round && ctx.run.Running) {
            ++stops;
            PressStartStop(ctx);
        }
    };
    run();
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(session(1).FailCount, 2);
    EXPECT_EQ(sockets.sockets[0]->connects + sockets.sockets[1]->connects, 3);  // Down twice, Up once
    EXPECT_EQ(column(2, Column::TotalOK), "OK");
    // Both presses are logged, also the one that only led on to the next round.
    EXPECT_EQ(logCount("   Application stopped by hand\r\n"), 2);
}

// The window that closes during a run stops it for good: the failed row is owed no later round.
TEST_F(RoundsTest, AStopForGoodEndsTheRunWithoutTheRoundsStillOwed) {
    // Three rounds leave two still owed after the failure in round 1, and these are what the stop
    // has to cancel.
    ctx.settings.REDIAL = 3;
    ctx.settings.SwitchTDO = true;
    addLocation("Down").acceptsConnections = false;
    SetTodayCounts(addLocation("Up"), 10, 0, 15);
    t.events.hook = [&] {
        sockets.pump();
        // The mark stays in the column after the request, so StopRequested is checked to ask only
        // once.
        if (column(1, Column::TotalOK) == "-" && !ctx.run.StopRequested) StopRun(ctx, RunStop::ForGood);
    };
    run();
    EXPECT_EQ(session(1).FailCount, 1);
    EXPECT_EQ(sockets.sockets[0]->connects + sockets.sockets[1]->connects, 2);  // each once
    EXPECT_EQ(logCount("   Application stopped by hand\r\n"), 1);
    EXPECT_EQ(t.runView.startCaption, "Start");
}

// The views follow the run from what it tells them: its start first, each session admitted and ended,
// the second round, its end last.
TEST_F(RoundsTest, TheRunTellsItsViewsEveryChangeOfItsState) {
    ctx.settings.REDIAL = 2;
    ctx.settings.SwitchTDO = true;
    addLocation("Down").acceptsConnections = false;
    SetTodayCounts(addLocation("Up"), 10, 0, 15);
    run();
    const std::vector<std::string>& told = t.runView.told;
    ASSERT_GE(told.size(), 2u);
    // The reset of the two rows comes before the start.
    EXPECT_EQ(std::vector<std::string>(told.begin(), told.begin() + 3),
              (std::vector<std::string>{"session 1", "session 2", "started"}));
    EXPECT_EQ(told.back(), "ended");
    EXPECT_EQ(std::count(told.begin(), told.end(), "started"), 1);
    // One failing row and REDIAL 2 give a single change of round.
    EXPECT_EQ(std::count(told.begin(), told.end(), "phase"), 1) << "round 2";
    // Down: admitted and ended in each round, and reset as it is admitted again; Up: admitted and ended once.
    EXPECT_EQ(std::count(told.begin(), told.end(), "session 1"), 1 + 2 + 1 + 2);
    EXPECT_EQ(std::count(told.begin(), told.end(), "session 2"), 1 + 2);
}

// The press after Down's failure opens round 2 before the cool-down of round 1 has run out. The
// row is then admitted while it still has its slot, and must not be counted a second time.
TEST_F(RoundsTest, RowReadmittedDuringItsCoolDownKeepsItsOneSlot) {
    ctx.settings.REDIAL = 2;
    // One row and two slots: the limit alone would not keep the row from taking a second slot.
    ctx.settings.MAXCONNECTIONS = 2;
    addLocation("Down").acceptsConnections = false;
    bool pressed = false;
    // If the row is never seen readmitted, -1 remains and fails the lower bound of 99.
    int stepWhenReadmitted = -1;
    // The step has to be read at the moment Try is written in round 2, because it has moved on by
    // the time the run is over.
    const Subscription watch = ctx.list.onChange([&](int row, Column c) {
        if (row == 1 && c == Column::Connect && column(1, Column::Connect) == "Try" && ctx.run.Round == 2)
            stepWhenReadmitted = StepNumber(session(1).step);
    });
    t.events.hook = [&] {
        sockets.pump();
        if (!pressed && column(1, Column::TotalOK) == "-") {
            pressed = true;
            PressStartStop(ctx);
        }
    };
    run();
    EXPECT_GE(stepWhenReadmitted, 99);  // still cooling down from round 1
    EXPECT_LE(stepWhenReadmitted, 250);
    EXPECT_EQ(session(1).FailCount, 2);
    // A slot taken twice but released once would leave the count above 0.
    EXPECT_EQ(ctx.run.ActiveCount, 0);
}

TEST_F(RoundsTest, RowUncheckedDuringTheRunIsNotCalledAgain) {
    ctx.settings.REDIAL = 3;
    addLocation("Down").acceptsConnections = false;
    t.events.hook = [&] {
        sockets.pump();
        // Losing its check mark is enough to drop the row from rounds 2 and 3, although its
        // failure would have earned it another call.
        if (column(1, Column::TotalOK) == "-") ctx.list.setChecked(1, false);
    };
    run();
    EXPECT_EQ(session(1).FailCount, 1);
    EXPECT_EQ(sockets.sockets[0]->connects, 1);
}

// Unlike a refused connection, which fails one session, connectFault ends the whole run and takes
// the other session down with it.
TEST(RedialTest, AFaultNoStepForeseesEndsTheRunThroughTheErrorExit) {
    // The first element names std::pair and so fixes the type for the second. Of the texts checked
    // here only the mark follows LANGUAGE; the log lines are the same in both passes.
    for (const auto& [language, mark] : {std::pair{"NL", "FOUT"}, {"EN", "FAILED"}}) {
        SessionHarness local;
        SCOPED_TRACE(language);
        Program& c = local.ctx;
        c.settings.LANGUAGE = language;
        c.settings.SwitchA = false;
        c.settings.SwitchTDO = true;
        SetTodayCounts(local.addLocation("Connected"), 10, 0, 15);
        local.addLocation("Broken").connectFault = "socket gone: 'abc'";
        // Without an answer to ReadMemory row 1 cannot complete its session before the fault of
        // row 2 ends the run.
        local.logger(1).script[Command::ReadMemory] = [](const std::string&, int) { return std::string(); };
        local.run();

        EXPECT_EQ(local.column(2, Column::TotalOK), mark);
        EXPECT_EQ(local.logCount("Session closed with errors!"), 1);
        // This text is no part of the error line above, so the two counts tell the two ways of
        // closing apart.
        EXPECT_EQ(local.logCount("Session closed!"), 0);
        EXPECT_EQ(local.sockets.connectedNow(), 0);  // the session of row 1 lost its socket too
        EXPECT_EQ(local.t.runView.startCaption, "Start");
        EXPECT_TRUE(local.t.runView.logEnabled);
        ASSERT_EQ(local.t.messages.shown.size(), 1u);
        EXPECT_NE(local.t.messages.shown[0].find("socket gone"), std::string::npos);
        EXPECT_NE(c.run.ErrorText.find("'abc'"), std::string::npos);
        EXPECT_FALSE(c.run.Running);

        // The next Start finds every socket free again.
        local.logger(2).connectFault.clear();
        SetTodayCounts(local.logger(2), 10, 0, 15);
        local.logger(1).script.clear();
        // Starts again without run(), which would make new sockets; the ones left by the failed
        // run have to serve here.
        StartConnect(c);
        EXPECT_EQ(local.column(1, Column::TotalOK), "OK");
        EXPECT_EQ(local.column(2, Column::TotalOK), "OK");
    }
}

// SwitchA keeps the value the harness gives it, while the test above turns it off and gets a
// message. The row is marked FAILED either way.
TEST_F(RoundsTest, ErrorExitIsSilentWithAutoStart) {
    addLocation("Broken").connectFault = "socket gone";
    run();
    EXPECT_EQ(column(1, Column::TotalOK), "FAILED");
    EXPECT_TRUE(t.messages.shown.empty());
}

TEST_F(RoundsTest, FailedSessionIsFinishedAndMailedOnce) {
    CountingMail mail;
    // The mail has been handed over by the time SessionFailed returns, so it can be checked at
    // once. The queue sends through the object declared above it, which must outlive it.
    InlineMailQueue queue{mail};
    ctx.platform.mails = &queue;
    ctx.settings.SMTPSERVER = "mail.example";
    addLocation("North");
    Location& loc = location(1);
    loc.ANALYSEMAIL = 1;
    loc.MFROM = "from@example";
    loc.MTO1 = "to@example";
    loc.MTYPE1 = "1";
    prepare();
    // FailCount is the number of failures before this one: 0 and 1 give -, while 2 and 5 are above
    // 1 and give FAILED.
    for (int failCount : {0, 1, 2, 5}) {
        SCOPED_TRACE(failCount);
        mail.sent.clear();
        LocationSession& ses = session(1);
        ses.FailCount = static_cast<std::uint8_t>(failCount);
        analysis(1).AnalyseText = "header\r\n";
        analysis(1).AnalyseCount = 1;
        // The pass before left the session in CoolDown, so the step is set back by hand each time.
        ses.step = Step::Failed;
        SessionFailed(ctx, 1);
        ASSERT_EQ(mail.sent.size(), 1u);
        // A result of 0 means the mail begins with this text: the receiver, the report, an empty
        // line and a rule of 80 dashes.
        EXPECT_EQ(mail.sent[0].find("to@example|header\r\n\r\n" + std::string(80, '-')), 0u);
        EXPECT_EQ(ses.step, Step::CoolDown);
        EXPECT_EQ(column(1, Column::TotalOK), failCount > 1 ? "FAILED" : "-");
        EXPECT_FALSE(ctx.run.NoFailure);
    }
}

}  // namespace
}  // namespace tellaris::test
