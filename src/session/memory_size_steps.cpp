/*
 * Asks a logger for its memory size and takes in the answer, as two steps of one session that hand
 * over to each other. The receive step returns without effect until the reply is complete. A sound
 * reply leads on to today's counts or to the memory blocks, a bad one back to asking, and silence
 * past the deadline fails the session.
 */
#include "session/link.h"
#include "core/list_cell.h"
#include "session/session_steps.h"
#include "session/step_support.h"

namespace tellaris {

void StepAskMemSize(const RunContext& ctx, int location) {
    StepScope s(ctx, location);
    if (s.beforeDeadline()) {
        if (s.send(Command::ReadMemory, 0, 0, 6, 0, 5, 0)) s.goTo(Step::ReceiveMemSize, 2);
        return;
    }
    s.column(Column::MemSize, Cell::Kind::Dash);
    s.fail(ReasonKind::AskMemSize);
}

void StepReceiveMemSize(const RunContext& ctx, int location) {
    StepScope s(ctx, location);
    if (s.beforeDeadline()) {
        const ReplyState reply = s.replyState(5);
        if (reply == ReplyState::Incomplete) return;
        if (reply == ReplyState::Sound) {
            s.ses.MemSize = ReplyWord(s.reply());
            s.column(Column::MemSize, Cell::number(s.ses.MemSize));
            s.ses.NextBlock = 0;
            s.reply().clear();
            s.connection().MemoryText.clear();
            s.ses.Retries = 0;
            if (ctx.settings.SwitchTDO)
                s.goTo(Step::AskTodaySize);
            else
                s.goTo(Step::AskBlock, 2);
            return;
        }
        if (s.retry(reply == ReplyState::Damaged ? RetryLimits::MemSize.damaged : RetryLimits::MemSize.notFF)) {
            // The bad bytes must go before asking again: a reply is judged by the buffer's exact
            // length, so leftovers would keep the next one Incomplete.
            s.reply().clear();
            s.goTo(Step::AskMemSize);
        } else {
            s.failUnlogged(ReasonKind::MemSizeDamaged);
            s.column(Column::MemSize, Cell::Kind::Damaged);
        }
        return;
    }
    s.column(Column::MemSize, Cell::Kind::NoReply);
    s.fail(ReasonKind::ReceiveMemSize);
}

}  // namespace tellaris
