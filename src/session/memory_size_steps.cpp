#include "session/link.h"
#include "core/list_cell.h"
#include "session/session_steps.h"
#include "session/step_support.h"

namespace tellaris {

void StepAskMemSize(AppContext& ctx, int location) {
    StepScope s(ctx, location);
    if (s.beforeDeadline()) {
        if (s.send(Command::ReadMemory, 0, 0, 6, 0, 5, 0)) s.goTo(Step::ReceiveMemSize, 2);
        return;
    }
    s.column(Column::MemSize, Cell::Kind::Dash);
    s.fail({" ask for memsize failed! (", " ask for memsize failed! "});
}

void StepReceiveMemSize(AppContext& ctx, int location) {
    StepScope s(ctx, location);
    if (s.beforeDeadline()) {
        const std::string& r = s.reply();
        if (r.size() != 5) return;
        const bool headOk = s.replyOfLength(5);
        if (headOk && s.replyValid()) {
            s.ses.MemSize = 256 * s.replyByte(3) + s.replyByte(4);
            s.column(Column::MemSize, Cell::number(s.ses.MemSize));
            s.ses.NextBlock = 0;
            s.reply().clear();
            s.connection().MemoryText.clear();
            s.ses.Retries = 0;
            if (ctx.settings.SwitchTDO) s.goTo(Step::AskTodaySize);
            else s.goTo(Step::AskBlock, 2);
            return;
        }
        if (s.ses.Retries < (headOk ? 5 : 2)) {
            s.ses.Retries += 1;
            s.reply().clear();
            s.goTo(Step::AskMemSize);
        } else {
            s.failUnlogged("Memsize replies stayed damaged!");
            s.column(Column::MemSize, Cell::Kind::Damaged);
        }
        return;
    }
    s.column(Column::MemSize, Cell::Kind::NoReply);
    s.fail({" Receiving memsize failed! (", " Receiving memsize failed! "});
}

}  // namespace tellaris
