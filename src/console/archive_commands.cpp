/*
 * Moves stored day counts in bulk: out to a CSV file, or from the DF files into the archive. Both
 * commands go through StartedUp, which fills the settings and the location table, and both find a
 * location's DF files through BackupFolderToRead. The export has two sources, the archive or the
 * files, that feed one write callback, so the rows and the day count are made in one place. A day
 * or location that fails does not stop the rest; it is reported through the message port and turns
 * the exit code into NotAllOk.
 */
#include "console/archive_commands.h"

#include <fstream>
#include <set>

#include "core/calendar_day.h"
#include "core/text.h"
#include "datafiles/archive_day.h"
#include "datafiles/archive_day_files.h"
#include "datafiles/count_csv.h"
#include "datafiles/count_file_names.h"
#include "datafiles/day_file_list.h"
#include "status/exit_code.h"
#include "platform/real/count_archive_maker.h"
#include "startup/startup.h"

namespace tellaris {

namespace {

// Checks the shape alone: ten characters, dashes at 4 and 7, digits elsewhere. The fixed width is
// what lets RunExport compare days as plain text, since text order is then date order.
bool IsDay(const std::string& text) {
    // The length is tested first, so the indexes after it stay inside the text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// The book's locations whose code the selection names (all when it names none), each code once.
std::vector<const Location*> LocationsOf(const Program& ctx, const std::vector<std::string>& codes) {
    // The pointers lead into ctx.table, so the table must not be reloaded while the result is in
    // use.
    std::vector<const Location*> chosen;
    std::set<std::string> seen;
    for (int j = 1; j <= ctx.table.LocationCount; ++j) {
        const Location& loc = ctx.table.location(j);
        const bool asked = codes.empty() || std::find(codes.begin(), codes.end(), loc.LOCATIONCODE) != codes.end();
        // The result keeps the order of the book, not that of the selection. When two rows share a
        // code, insert reports false for the second and the first row stands for both; otherwise
        // its days would be handled twice.
        if (asked && seen.insert(loc.LOCATIONCODE).second) chosen.push_back(&loc);
    }
    return chosen;
}

// False means start-up or loading the locations failed, and both callers then end with
// StartUpStopped. SwitchA is set between the two steps, so it is on for LoadLocations whatever
// switches were given.
bool StartedUp(Program& ctx, const CliArguments& arguments) {
    if (StartUp(ctx, arguments.switches()) == StartUpResult::Stopped) return false;
    ctx.settings.SwitchA = true;
    return LoadLocations(ctx);
}

}  // namespace

int RunExport(Program& ctx, const CliArguments& arguments, std::ostream& out) {
    ArchiveSelection selection{arguments.value("from"), arguments.value("to"), arguments.values("location")};
    // Both bounds are checked before start-up, so a mistyped day ends the command with the output
    // file untouched. An empty bound means no limit on that side.
    for (const std::string& day : {selection.from, selection.to}) {
        if (!day.empty() && !IsDay(day)) {
            ctx.platform.messages->show("tellaris-cli --export: " + day + " is no day as YYYY-MM-DD");
            return ExitCode::StartUpStopped;
        }
    }
    if (!StartedUp(ctx, arguments)) return ExitCode::StartUpStopped;
    const std::string path = arguments.value("export");
    // Opening with trunc empties an existing file at once, even if reading the counts fails later.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        ctx.platform.messages->show("tellaris-cli --export: " + path + " cannot be written");
        return ExitCode::NotAllOk;
    }
    file << CountCsvHeader();
    std::size_t days = 0;
    int exitCode = ExitCode::Done;
    const auto write = [&](const ArchiveDay& day) {
        file << CountCsvRows(day);
        ++days;
    };
    const std::string& folder = ctx.platform.program.programFolder;
    if (!ctx.settings.ARCHIVE.empty()) {
        try {
            const auto archive = MakeCountArchive(ctx.settings.ARCHIVE, folder);
            // readDays hands each day to write and returns an error text, or nothing on success.
            // Days written before an error stay in the file.
            if (const auto error = archive->readDays(selection, write)) {
                ctx.platform.messages->show("The archive " + archive->name() + " could not be read: " + *error);
                exitCode = ExitCode::NotAllOk;
            }
        } catch (const std::exception& e) {
            ctx.platform.messages->show(e.what());
            exitCode = ExitCode::NotAllOk;
        }
    } else {
        for (const Location* loc : LocationsOf(ctx, selection.codes)) {
            const std::string backup = BackupFolderToRead(ctx.settings, folder, *loc);
            for (const std::string& name : DayFilesInFolder(*ctx.platform.files, backup, loc->LOCATIONCODE)) {
                // The day comes from the file name, so files outside the range are skipped without
                // being opened. Both bounds are inclusive: with from 2026-03-01, "2026-02-28"
                // sorts lower and is skipped, while "2026-03-01" is kept.
                const std::string day = IsoDay(CalendarDayOfName(name));
                if ((!selection.from.empty() && day < selection.from) || (!selection.to.empty() && day > selection.to))
                    continue;
                std::string error;
                if (const auto read = ReadArchiveDay(*ctx.platform.files, backup + name, error)) {
                    write(*read);
                } else {
                    ctx.platform.messages->show("Not exported: " + error);
                    exitCode = ExitCode::NotAllOk;
                }
            }
        }
    }
    // Closing flushes what is still buffered, so a full disk may show up only here; the stream
    // must be tested after close, not before.
    file.close();
    if (!file) {
        ctx.platform.messages->show("tellaris-cli --export: " + path + " could not be written in full");
        return ExitCode::NotAllOk;
    }
    // Counts the days handed to write, so the line is also printed, with the smaller number, when
    // some days could not be read.
    out << Plural(days, "location-day") << " written to " << path << std::endl;
    return exitCode;
}

int RunArchiveImport(Program& ctx, std::ostream& out) {
    // The empty CliArguments means start-up gets no switches for an import.
    if (!StartedUp(ctx, CliArguments{})) return ExitCode::StartUpStopped;
    std::unique_ptr<CountArchive> archive;
    try {
        archive = MakeCountArchive(ctx.settings.ARCHIVE, ctx.platform.program.programFolder);
    } catch (const std::exception& e) {
        ctx.platform.messages->show(e.what());
        return ExitCode::StartUpStopped;
    }
    // A null archive is a different case from the exception above: nothing is configured to import
    // into.
    if (!archive) {
        ctx.platform.messages->show("tellaris-cli --archive-import: Tellaris.ini sets no ARCHIVE to import into");
        return ExitCode::StartUpStopped;
    }
    if (const auto error = archive->open()) {
        ctx.platform.messages->show("The archive " + archive->name() + " could not be opened: " + *error);
        return ExitCode::NotAllOk;
    }
    const std::vector<const Location*> locations = LocationsOf(ctx, {});
    ArchivedFiles all;
    std::vector<std::string> lines;
    for (std::size_t k = 0; k < locations.size(); ++k) {
        const Location& loc = *locations[k];
        std::string error;
        const std::vector<std::string> paths = DayFilesToArchive(
            *ctx.platform.files, *archive, BackupFolderToRead(ctx.settings, ctx.platform.program.programFolder, loc),
            loc.LOCATIONCODE, true, error);
        const ArchivedFiles done = ArchiveDayFiles(*ctx.platform.files, *archive, paths);
        all.read += done.read;
        all.replaced += done.replaced;
        // Kept until the loop is over, so the messages follow the progress lines of all locations
        // instead of mixing with them.
        for (const std::string& line : NotArchivedLines(done, archive->name(), loc.LOCATIONCODE)) lines.push_back(line);
        all.unreadable.insert(all.unreadable.end(), done.unreadable.begin(), done.unreadable.end());
        out << k + 1 << "/" << locations.size() << " " << loc.LOCATIONCODE << ": " << Plural(done.read, "day")
            << " read" << (done.failure.empty() ? "" : ", not archived") << std::endl;
        // Keeps the last failure; afterwards only its being empty or not matters, for the exit
        // code.
        if (!done.failure.empty()) all.failure = done.failure;
    }
    for (const std::string& line : lines) ctx.platform.messages->show(line);
    out << Plural(all.read, "location-day") << " read, " << all.replaced << " replaced, " << all.unreadable.size()
        << " could not be read" << std::endl;
    return all.unreadable.empty() && all.failure.empty() ? ExitCode::Done : ExitCode::NotAllOk;
}

}  // namespace tellaris
