#include "session/last_call_record.h"

#include "datafiles/last_calls.h"
#include "report/session_log.h"
#include "session/row_state.h"
#include "session/run_context.h"

namespace tellaris {

void RecordLastCall(const RunContext& ctx, int location) {
    LocationSession& ses = ctx.run.session(location);
    const Location& loc = ctx.table.location(location);
    const std::string& folder = ctx.platform.program.programFolder;
    // A damaged earlier record is replaced: what this session knows is newer than anything it held.
    const LastCallsRead before = ReadLastCalls(LastCallsPath(folder, loc.LOCATIONCODE));
    const LastCalls after = AfterSession(before.record, ctx.platform.clock->now(), ses.outcome == Outcome::Ok,
                                         FailureText(ses, ctx.run.ErrorText), ses.downloaded);
    ses.downloaded.reset();
    if (const auto error = WriteLastCalls(*ctx.platform.files, folder, loc.LOCATIONCODE, after)) {
        WriteLog(ctx,
                 loc.NAME + " - " + loc.LOCATIONCODE + " the record of the last calls " +
                     LastCallsPath(folder, loc.LOCATIONCODE) + " could not be saved: " + *error,
                 LogKind::Stamped);
    }
}

}  // namespace tellaris
