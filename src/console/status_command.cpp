#include "console/status_command.h"

#include <algorithm>

#include "core/text.h"
#include "datafiles/day_file_list.h"
#include "datafiles/delivery_history.h"
#include "startup/startup.h"
#include "console/run_outcome.h"

namespace tellaris {

namespace {

std::string LocationName(int k, const Location& loc) {
    return "location " + std::to_string(k) + " (" + loc.NAME + " [" + loc.LOCATIONCODE + "])";
}

}  // namespace

int RunStatus(Program& ctx, const CliArguments& arguments, std::ostream& out) {
    if (StartUp(ctx, arguments.switches()) == StartUpResult::Stopped) return ExitCode::StartUpStopped;
    // As in the unattended run: AUTOSTART decides which locations are called.
    ctx.settings.SwitchA = true;
    if (!LoadLocations(ctx)) return ExitCode::StartUpStopped;

    const LocalDateTime today = ctx.platform.clock->now();
    out << "Delivery history on " << DateText(today) << " (the last " << HistoryDays << " days end yesterday)"
        << std::endl;
    std::size_t autostart = 0;
    std::vector<std::string> late;
    for (int k = 1; k <= ctx.table.LocationCount; ++k) {
        const Location& loc = ctx.table.location(k);
        const std::string folder = BackupFolderToRead(ctx.settings, ctx.platform.program.programFolder, loc);
        const DeliveryHistory h = DeliveryHistoryOf(DayFilesInFolder(folder, loc.LOCATIONCODE), today);
        const bool called = ParseNumber(loc.AUTOSTART) == 1.0;
        const bool isLate = called && !h.deliveredSinceYesterday();
        if (called) ++autostart;
        if (isLate) late.push_back(LocationName(k, loc));
        out << LocationName(k, loc) << (isLate ? ", late" : "") << (called ? "" : " without AUTOSTART 1") << ": "
            << DeliveryHistoryText(h, folder) << std::endl;
    }
    if (late.empty()) {
        out << "None of " << Plural(autostart, "location") << " with AUTOSTART 1 is late" << std::endl;
        return ExitCode::Done;
    }
    out << late.size() << " of " << Plural(autostart, "location") << " with AUTOSTART 1 "
        << (late.size() == 1 ? "is" : "are") << " late, with nothing from yesterday or later: ";
    for (std::size_t i = 0; i < late.size(); ++i) out << (i ? ", " : "") << late[i];
    out << std::endl;
    return ExitCode::NotAllOk;
}

}  // namespace tellaris
