/*
 * Runs start-up, then loads the locations, and prints the list only when both succeed; a stop in
 * either gives the same exit code.
 */
#include "ui/console/console_run.h"

#include "startup/startup.h"

namespace tellaris {

void PrintLocationList(const LocationList& list, std::ostream& out) {
    // Rows count from 1, so rowCount() itself is the last one.
    for (int row = 1; row <= list.rowCount(); ++row) {
        out << (list.checked(row) ? "[x] " : "[ ] ") << list.text(row, 1) << '\n';
    }
    out.flush();
}

int RunConsole(AppContext& ctx, const std::vector<std::string>& arguments, std::ostream& out) {
    if (StartUp(ctx, arguments) == StartUpResult::Stopped) return ExitCode::StartUpStopped;
    if (!LoadLocations(ctx)) return ExitCode::StartUpStopped;
    PrintLocationList(ctx.list, out);
    return ExitCode::Done;
}

}  // namespace tellaris
