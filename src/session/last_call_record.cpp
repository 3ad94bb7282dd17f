#include "session/last_call_record.h"

#include <algorithm>

#include "datafiles/last_calls.h"
#include "report/session_log.h"
#include "session/row_state.h"
#include "session/run_context.h"

namespace tellaris {

namespace {

// Writes the line of each record of the location that is saved by now and could not be, oldest first.
void TakeSavedRecords(const RunContext& ctx, int location) {
    auto& saving = ctx.run.session(location).lastCallsSaving;
    const Location& loc = ctx.table.location(location);
    while (!saving.empty() && saving.front()->done()) {
        for (const SaveFailure& f : saving.front()->failures()) {
            const std::string line = loc.NAME + " - " + loc.LOCATIONCODE + " the record of the last calls " + f.path +
                                     " could not be saved: " + f.error;
            ctx.report.LostWrites.push_back(line);
            WriteLog(ctx, line, LogKind::Stamped);
        }
        saving.erase(saving.begin());
    }
}

}  // namespace

void RecordLastCall(const RunContext& ctx, int location) {
    LocationSession& ses = ctx.run.session(location);
    const Location& loc = ctx.table.location(location);
    const std::string& folder = ctx.platform.program.programFolder;
    TakeSavedRecords(ctx, location);
    // A damaged earlier record is replaced: what this session knows is newer than anything it held.
    const std::optional<LastCalls> before =
        ses.lastCallsSaving.empty() ? ReadLastCalls(*ctx.platform.files, LastCallsPath(folder, loc.LOCATIONCODE)).record
                                    : ses.lastCallsHeld;
    LastCalls after = AfterSession(before, ctx.platform.clock->now(), ses.outcome == Outcome::Ok,
                                   LastFailure(ses, ctx.run.ErrorText), ses.downloaded);
    ses.downloaded.reset();
    // Saved off the run's thread where the platform has one, as the count files are: one flush per
    // session would otherwise hold every other conversation still.
    HeldSaves held;
    HoldLastCalls(held, folder, loc.LOCATIONCODE, after);
    ses.lastCallsSaving.push_back(ctx.platform.saves->submit(std::move(held)));
    ses.lastCallsHeld = std::move(after);
    TakeSavedRecords(ctx, location);
}

void AwaitLastCallRecords(const RunContext& ctx) {
    for (int j = 1; j <= ctx.table.LocationCount; ++j) {
        const auto& saving = ctx.run.session(j).lastCallsSaving;
        if (std::any_of(saving.begin(), saving.end(), [](const auto& ticket) { return !ticket->done(); }))
            ctx.platform.saves->drain();
        TakeSavedRecords(ctx, j);
    }
}

}  // namespace tellaris
