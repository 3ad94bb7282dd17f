/*
 * Feeds the count archive with jobs and collects what they could not do. BeginArchive queues a
 * catch-up job for each active location, the two hand-over functions queue named DF files, and
 * AwaitArchive drains the queue. Every job answers with lines of text, which end up in the session
 * log and in ArchiveErrors. BeginArchive empties that list, so it has to come before the run's
 * other calls.
 */
#include "session/archive_saved_days.h"

#include <set>

#include "datafiles/archive_day_files.h"
#include "datafiles/count_file_names.h"
#include "datafiles/day_file_list.h"
#include "report/session_log.h"
#include "session/run_context.h"

namespace tellaris {

namespace {

// Only '/' separates folders here; a path without one is returned whole.
std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The job owns its code and paths but only refers to the file access object, which must therefore
// outlive the queue's work.
void Submit(const RunContext& ctx, const std::string& code, std::vector<std::string> paths) {
    ctx.platform.archive->submit([&files = *ctx.platform.files, code, paths = std::move(paths)](CountArchive& archive) {
        return NotArchivedLines(ArchiveDayFiles(files, archive, paths), archive.name(), code);
    });
}

}  // namespace

void BeginArchive(const RunContext& ctx) {
    // Cleared before the early return, so a run without an archive does not keep the lines of the
    // run before.
    ctx.run.ArchiveErrors.clear();
    const std::string& programFolder = ctx.platform.program.programFolder;
    if (!ctx.platform.archive->begin(ctx.settings.ARCHIVE, programFolder)) return;
    for (int j = 1; j <= ctx.table.LocationCount; ++j) {
        if (!ctx.run.session(j).Active) continue;
        const Location& loc = ctx.table.location(j);
        ctx.platform.archive->submit(
            [&files = *ctx.platform.files, code = loc.LOCATIONCODE,
             folder = BackupFolderToRead(ctx.settings, programFolder, loc)](CountArchive& archive) {
                std::string error;
                // The search for lacking days runs inside the job, not in this loop. If it reports
                // an error, the job returns that one line and archives nothing for the location.
                const std::vector<std::string> lacking = DayFilesToArchive(files, archive, folder, code, false, error);
                if (!error.empty())
                    return std::vector<std::string>{"The archive " + archive.name() + " could not tell the days of " +
                                                    code + ": " + error};
                return NotArchivedLines(ArchiveDayFiles(files, archive, lacking), archive.name(), code);
            });
    }
}

void ArchiveSavedDayFiles(const RunContext& ctx, int location, const SaveTicket& ticket) {
    std::set<std::string> lost;
    for (const SaveFailure& failure : ticket.failures()) lost.insert(failure.path);
    std::set<std::string> names;
    std::vector<std::string> paths;
    for (const std::string& path : ticket.paths()) {
        const std::string name = FileNameOf(path);
        // The order of these tests matters: a lost path is skipped before its name is noted. If
        // a/DF1 was lost and b/DF1 was saved, b/DF1 is still taken; noting the name first would
        // drop that day.
        if (name.rfind("DF", 0) != 0 || lost.count(path) || !names.insert(name).second) continue;
        paths.push_back(path);
    }
    if (!paths.empty()) Submit(ctx, ctx.table.location(location).LOCATIONCODE, std::move(paths));
}

void ArchiveDayFileOfToday(const RunContext& ctx, int location, const LocalDateTime& pcDate) {
    const Location& loc = ctx.table.location(location);
    // Folder and file name are joined as they are, so the folder must end in its own separator.
    Submit(ctx, loc.LOCATIONCODE,
           {BackupFolderToRead(ctx.settings, ctx.platform.program.programFolder, loc) +
            CountFileName("DF", FileDateOf(pcDate), loc.LOCATIONCODE)});
}

void AwaitArchive(const RunContext& ctx) {
    for (std::string& line : ctx.platform.archive->drain()) {
        WriteLog(ctx, line, LogKind::Stamped);
        ctx.run.ArchiveErrors.push_back(std::move(line));
    }
}

}  // namespace tellaris
