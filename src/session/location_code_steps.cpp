/*
 * Asks the logger for its location code, shows it in the list and goes on to the clock whatever
 * its value. Damaged and missing replies each have their own retry limit.
 */
#include "session/link.h"
#include "core/list_cell.h"
#include "session/session_steps.h"
#include "session/step_support.h"

namespace tellaris {

void StepAskLocationCode(const RunContext& ctx, int location) {
    StepScope s(ctx, location);
    if (s.beforeDeadline()) {
        // Same byte order as in StepAskBlock, end address before start address: this reads
        // addresses 3 to 4, two bytes.
        if (s.send(Command::ReadMemory, 0, 0, 4, 0, 3, 0)) s.goTo(Step::ReceiveLocationCode);
        return;
    }
    s.column(Column::LocCode, Cell::Kind::Dash);
    s.fail(ReasonKind::AskCode);
}

void StepReceiveLocationCode(const RunContext& ctx, int location) {
    StepScope s(ctx, location);
    if (s.beforeDeadline()) {
        // Two data bytes and three around them, just as a 512-byte block is awaited as 515.
        const ReplyState reply = s.replyState(5);
        if (reply == ReplyState::Incomplete || reply == ReplyState::NotFF)
            return;  // a reply not beginning with 0xFF waits
        if (reply == ReplyState::Sound) {
            s.column(Column::LocCode, Cell::code(ReplyWord(s.reply())));
            s.reply().clear();
            s.ses.Retries = 0;
            s.goTo(Step::AskClock);
        } else if (s.retry(RetryLimits::LocationCode.damaged)) {
            s.reply().clear();
            s.goTo(Step::AskLocationCode);
        } else {
            s.failUnlogged(ReasonKind::CodeDamaged);
            s.column(Column::LocCode, Cell::Kind::Dash);
        }
        return;
    }
    // Retries is not reset here, so repeated silence does reach the limit.
    if (s.retry(RetryLimits::LocationCode.noReply)) {
        s.goTo(Step::AskLocationCode);
        return;
    }
    s.column(Column::LocCode, Cell::Kind::Dash);
    s.fail(ReasonKind::ReceiveCode);
}

}  // namespace tellaris
