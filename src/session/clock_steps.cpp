/*
 * Reads the logger's clock and, where wanted, sets it and checks the result. Control runs from
 * AskClock through ReceiveClock to AskMemSize, or by way of SetClock, WaitAcknowledge,
 * AskClockAgain and CheckClock. A visit never blocks: it sends or looks at what has arrived, then
 * returns, and the step kept in the session says where the next visit goes on. Once the deadline
 * has passed, a step fails the session, except that a missing acknowledge is first retried.
 */
#include "core/text.h"
#include "session/link.h"
#include "session/own_pause.h"
#include "core/list_cell.h"
#include "session/session_steps.h"
#include "session/step_support.h"

namespace tellaris {

namespace {

// Time the logger is given to set its clock before its acknowledge is looked at.
constexpr double SetClockPauseSeconds = 0.5;

Cell ClockCell(const LoggerClock& c) { return Cell::clock(c.day, c.month, c.year, c.hour, c.minute); }

// Serves both reading steps; askStep names the question to repeat. Retries is left as it is,
// because the count has to survive the way back through the asking step for the limit to be
// reached.
void DamagedClockReply(StepScope& s, Step askStep) {
    if (s.retry(RetryLimits::Clock.damaged)) {
        s.reply().clear();
        s.goTo(askStep);
    } else {
        s.failUnlogged(ReasonKind::ClockDamaged);
        s.column(Column::DateTime, Cell::Kind::Damaged);
    }
}

}  // namespace

void StepAskClock(const RunContext& ctx, int location) {
    StepScope s(ctx, location);
    if (s.beforeDeadline()) {
        // A send that fails leaves the step unchanged, so the next visit tries again until the
        // deadline.
        if (s.send(Command::ReadClock, 0, 0, 0, 0, 0, 0)) s.goTo(Step::ReceiveClock);
        return;
    }
    s.column(Column::DateTime, Cell::Kind::Dash);
    s.fail(ReasonKind::AskClock);
}

void StepReceiveClock(const RunContext& ctx, int location) {
    StepScope s(ctx, location);
    if (s.beforeDeadline()) {
        const ReplyState reply = s.replyState(9);
        if (reply == ReplyState::Incomplete || reply == ReplyState::NotFF)
            return;  // a reply not beginning with 0xFF waits
        if (reply == ReplyState::Damaged) {
            DamagedClockReply(s, Step::AskClock);
            return;
        }
        // Decoding has to come before the clear below, which empties the bytes it reads.
        s.column(Column::DateTime, ClockCell(DecodeClock(s.reply())));
        s.reply().clear();
        s.ses.Retries = 0;
        // Only the exact text "1" asks for synchronisation; an empty or other value skips the
        // setting, as SwitchTDO does for every location.
        if (s.loc.TIMESYNC != "1" || ctx.settings.SwitchTDO) {
            s.column(Column::SetDateTime, Cell::Kind::NotApplicable);
            s.goTo(Step::AskMemSize);
        } else {
            s.goTo(Step::SetClock);
        }
        return;
    }
    s.column(Column::DateTime, Cell::Kind::NoReply);
    s.fail(ReasonKind::ReceiveClock);
}

void StepSetClock(const RunContext& ctx, int location) {
    StepScope s(ctx, location);
    if (s.beforeDeadline()) {
        // An acknowledge of an earlier command must not count for this one.
        s.connection().AckSeen = false;
        // The time is read anew for each attempt, so a retry does not send an old one. The year
        // goes out as two digits: 2031 is sent as 31, and StepCheckClock adds the 2000 again.
        const LocalDateTime t = ctx.platform.clock->now();
        if (s.send(Command::SetClock, t.hour, t.minute, t.year % 100, t.month, t.day, t.weekday)) {
            // The logger gets half a second before the acknowledge is looked at. Waiting it out here
            // would stop every other session too; with a few dozen of them setting their clocks in one
            // pass, the later ones would miss their deadlines. Step 8 waits instead.
            s.ses.step = Step::WaitAcknowledge;
            // The deadline covers the pause and the time-out together: with RXTIMEOUT 5 it lies
            // 5.5 seconds ahead, so the logger still has its full 5 seconds after the pause.
            s.ses.Deadline = s.now() + SetClockPauseSeconds + ctx.settings.RXTIMEOUT;
            s.column(Column::SetDateTime, Cell::Kind::Ok);
        }
        return;
    }
    s.column(Column::SetDateTime, Cell::Kind::Dash);
    s.fail(ReasonKind::SetClock);
}

void StepWaitAcknowledge(const RunContext& ctx, int location) {
    StepScope s(ctx, location);
    if (s.beforeDeadline()) {
        // An acknowledge that arrives during the pause is not lost: AckSeen stays set and is found
        // at the first visit after it.
        const bool paused = s.now() < PauseEnd(s.ses, ctx.settings.RXTIMEOUT);
        if (!paused && s.connection().AckSeen) {
            s.ses.Retries = 0;
            s.goTo(Step::AskClockAgain);
        }
        return;
    }
    if (s.retry(RetryLimits::Acknowledge)) {
        // The whole command is sent again, as waiting longer would not help a logger that missed
        // it.
        s.goTo(Step::SetClock);
        return;
    }
    s.column(Column::MemSize, Cell::Kind::Dash);
    s.fail(ReasonKind::SetClockNoAck);
}

void StepAskClockAgain(const RunContext& ctx, int location) {
    StepScope s(ctx, location);
    if (s.beforeDeadline()) {
        if (s.send(Command::ReadClock, 0, 0, 0, 0, 0, 0)) s.goTo(Step::CheckClock);
        return;
    }
    s.column(Column::DateTime, Cell::Kind::Dash);
    s.fail(ReasonKind::AskClockAfterSet);
}

void StepCheckClock(const RunContext& ctx, int location) {
    StepScope s(ctx, location);
    if (s.beforeDeadline()) {
        const ReplyState reply = s.replyState(9);
        if (reply == ReplyState::Incomplete || reply == ReplyState::NotFF)
            return;  // a reply not beginning with 0xFF waits
        if (reply == ReplyState::Damaged) {
            DamagedClockReply(s, Step::AskClockAgain);
            return;
        }
        const LoggerClock logger = DecodeClock(s.reply());
        const LocalDateTime t = ctx.platform.clock->now();
        // Only the date is compared, so a difference of minutes passes. Around midnight it can
        // fail for a moment: a logger at 23:59 against a PC at 00:00 is on another day, and asking
        // again settles it.
        const bool sameDate = logger.day == t.day && logger.month == t.month && 2000 + logger.year == t.year;
        s.reply().clear();
        if (sameDate) {
            s.ses.Retries = 0;
            s.goTo(Step::AskMemSize);
        } else if (s.retry(RetryLimits::ClockDate)) {
            // The clock is read again but not set again.
            s.goTo(Step::AskClockAgain);
        } else {
            s.ses.Retries = 0;
            s.failUnlogged(ReasonKind::ClockStillWrong);
        }
        return;
    }
    s.column(Column::DateTime, Cell::Kind::NoReply);
    s.fail(ReasonKind::ReceiveClockAfterSet);
}

}  // namespace tellaris
