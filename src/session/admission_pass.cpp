#include "core/app_context.h"
#include "session/list_columns.h"
#include "session/run_loop.h"

namespace tellaris {

namespace {

// A finished session still in its cool-down holds its slot until release.
bool HoldsSlot(const LocationSession& ses) { return ses.Active && ses.Step >= 99 && ses.Step <= 250; }

}  // namespace

void AdmissionPass(AppContext& ctx, int& current) {
    RunState& run = ctx.run;
    const double now = ctx.platform.clock->runSeconds();
    const int max = ctx.settings.MAXCONNECTIONS;
    for (int j = 1; j <= ctx.table.LocationCount; ++j) {
        current = j;
        LocationSession& ses = ctx.table.session(j);
        if (run.Round == 1) {
            if (ses.Active && ses.Step == 0 && run.ActiveCount < max) {
                run.ActiveCount += 1;
                ses.Step = 1;
                ses.Deadline = now + ctx.settings.RXTIMEOUT;
                ctx.list.setText(j, Column::Connect, "Try");
            }
        } else if (ctx.list.text(j, Column::TotalOK) == "-" && run.ActiveCount < max && ctx.list.checked(j)) {
            ctx.list.setText(j, Column::Connect, "Try");
            ctx.list.clearColumns(j, Column::LocCode, Column::Response);
            // A row readmitted during its cool-down keeps the slot it holds rather than taking a second one.
            if (!HoldsSlot(ses)) run.ActiveCount += 1;
            ses.Active = true;
            ses.SocketIndex = -1;
            ses.Deadline = now + ctx.settings.RXTIMEOUT;
            ses.Retries = 0;
            ses.Step = 1;
        }
        if (run.ActiveCount == max) break;
    }
    current = 0;
    if (run.ActiveCount < max) run.SchedulingDone = true;
}

}  // namespace tellaris
