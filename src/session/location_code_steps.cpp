#include "session/link.h"
#include "core/list_cell.h"
#include "session/session_steps.h"
#include "session/step_support.h"

namespace tellaris {

void StepAskLocationCode(AppContext& ctx, int location) {
    StepScope s(ctx, location);
    if (s.beforeDeadline()) {
        if (s.send(Command::ReadMemory, 0, 0, 4, 0, 3, 0)) s.goTo(Step::ReceiveLocationCode);
        return;
    }
    s.column(Column::LocCode, Cell::Kind::Dash);
    s.fail({" Ask for location code failed! (", " Ask for location code failed! "});
}

void StepReceiveLocationCode(AppContext& ctx, int location) {
    StepScope s(ctx, location);
    if (s.beforeDeadline()) {
        if (!s.replyOfLength(5)) return;
        if (s.replyValid()) {
            s.column(Column::LocCode, Cell::code(256 * s.replyByte(3) + s.replyByte(4)));
            s.reply().clear();
            s.ses.Retries = 0;
            s.goTo(Step::AskClock);
        } else if (s.ses.Retries < 5) {
            s.ses.Retries += 1;
            s.reply().clear();
            s.goTo(Step::AskLocationCode);
        } else {
            s.failUnlogged("Location code replies stayed damaged!");
            s.column(Column::LocCode, Cell::Kind::Dash);
        }
        return;
    }
    if (s.ses.Retries < 3) {
        s.ses.Retries += 1;
        s.goTo(Step::AskLocationCode);
        return;
    }
    s.column(Column::LocCode, Cell::Kind::Dash);
    s.fail({" Receiving location code failed! (", " Receiving location code failed! "});
}

}  // namespace tellaris
