/*
 * Reports for each location how complete its day files are and which locations are late. After
 * start-up and loading, one pass over the table reads each backup folder, turns the file list into
 * a history and prints a line; the late ones are collected by name for the summary at the end. The
 * exit code follows from that collection, so a calling script can tell whether a location is late.
 */
#include "ui/console/status_command.h"

#include <algorithm>

#include "core/text.h"
#include "datafiles/day_file_list.h"
#include "datafiles/delivery_history.h"
#include "startup/startup.h"
#include "ui/console/run_outcome.h"

namespace tellaris {

namespace {

using std::chrono::sys_days;

// Only 1 takes the singular: 0 gives "0 days", 1 gives "1 day".
std::string Plural(std::size_t n, const std::string& word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); }

// "06-12-2026, 09-12-2026 to 12-12-2026": runs of following days as one range.
std::string DayRanges(const std::vector<std::chrono::year_month_day>& days) {
    std::string text;
    // Each pass handles one run of days, and i then jumps past it. The days must be in ascending
    // order: for the 6th, 9th and 10th the first pass writes the 6th alone, the second starts at i
    // = 1, moves last to 2 and writes "9th to 10th" in DayText's form.
    for (std::size_t i = 0; i < days.size();) {
        std::size_t last = i;
        while (last + 1 < days.size() && sys_days{days[last + 1]} - sys_days{days[last]} == std::chrono::days{1}) ++last;
        if (!text.empty()) text += ", ";
        text += DayText(days[i]);
        if (last > i) text += " to " + DayText(days[last]);
        i = last + 1;
    }
    return text;
}

std::string HistoryText(const DeliveryHistory& h, bool late, const std::string& folder) {
    std::string text;
    if (h.newest) {
        text = "newest day " + DayText(*h.newest) + ", " +
               (h.ageNights == 0 ? std::string("today") : Plural(static_cast<std::size_t>(h.ageNights), "night") + " old");
    } else {
        text = "no day on file in " + folder;
    }
    if (late) text += ", late";
    text += h.missing.empty() ? "; no day missing"
                              : "; " + Plural(h.missing.size(), "day") + " missing: " + DayRanges(h.missing);
    // Days after today are reported apart from the newest day; latest must be set whenever
    // laterDays is above 0.
    if (h.laterDays > 0) {
        text += "; " + Plural(static_cast<std::size_t>(h.laterDays), "day") + " dated after today, up to " + DayText(*h.latest);
    }
    return text;
}

std::string LocationName(int k, const Location& loc) {
    return "location " + std::to_string(k) + " (" + loc.NAME + " [" + loc.LOCATIONCODE + "])";
}

}  // namespace

bool IsStatusCommand(const std::vector<std::string>& arguments) {
    return std::find(arguments.begin(), arguments.end(), "--status") != arguments.end();
}

int RunStatus(AppContext& ctx, const std::vector<std::string>& arguments, std::ostream& out) {
    if (StartUp(ctx, arguments) == StartUpResult::Stopped) return ExitCode::StartUpStopped;
    // As in the unattended run: AUTOSTART decides which locations are called.
    ctx.settings.SwitchA = true;
    if (!LoadLocations(ctx)) return ExitCode::StartUpStopped;

    // The clock is read once, so that all locations are judged against the same day even when the
    // report runs past midnight.
    const LocalDateTime today = ctx.platform.clock->now();
    out << "Delivery history on " << TwoDigits(today.day) << "-" << TwoDigits(today.month) << "-" << today.year
        << " (missing: days of the " << HistoryDays << " before it without a DF file)" << std::endl;
    std::size_t autostart = 0;
    std::vector<std::string> late;
    for (int k = 1; k <= ctx.table.LocationCount; ++k) {
        const Location& loc = ctx.table.location(k);
        const std::string folder = BackupFolderToRead(ctx, loc);
        const DeliveryHistory h = DeliveryHistoryOf(DayFilesInFolder(folder, loc.LOCATIONCODE), today);
        // Only a location with AUTOSTART 1 can be late. The others still get their line, but count
        // neither in the summary nor in the exit code.
        const bool called = ParseNumber(loc.AUTOSTART) == 1.0;
        const bool isLate = called && !h.deliveredSinceYesterday();
        if (called) ++autostart;
        if (isLate) late.push_back(LocationName(k, loc));
        out << LocationName(k, loc) << (called ? "" : " without AUTOSTART 1") << ": " << HistoryText(h, isLate, folder)
            << std::endl;
    }
    // Also the way out when no location has AUTOSTART 1: the line then says "None of 0 locations".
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
