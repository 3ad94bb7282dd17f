/*
 * Finds the DF files the archive lacks and brings their days into it. DayFilesToArchive compares a
 * folder with the days already held and gives the paths; ArchiveDayFiles reads such paths and
 * sends on only days whose bytes differ, marking the others as saved. NotArchivedLines words what
 * went wrong. The two steps meet in the saved time, which the first compares with the files' write
 * times and the second hands over.
 */
#include "datafiles/archive_day_files.h"

#include <chrono>

#include "core/calendar_day.h"
#include "datafiles/archive_day.h"
#include "datafiles/count_file_names.h"
#include "datafiles/day_file_list.h"

namespace tellaris {

namespace {

std::int64_t SecondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// When the file was last written, in seconds since 1970; nothing when it cannot be told.
std::optional<std::int64_t> WrittenAt(FileSystem& files, const std::string& path) {
    const FileStatus file = files.status(path);
    if (file.kind == FileStatus::Kind::Missing || file.kind == FileStatus::Kind::Failed) return std::nullopt;
    return file.writtenAt;
}

}  // namespace

ArchivedFiles ArchiveDayFiles(FileSystem& files, CountArchive& archive, const std::vector<std::string>& paths) {
    ArchivedFiles done;
    std::vector<ArchiveDay> days;
    // A file that cannot be read leaves its line in unreadable and does not hold up the others.
    for (const std::string& path : paths) {
        std::string error;
        if (auto day = ReadArchiveDay(files, path, error)) {
            days.push_back(std::move(*day));
        } else {
            done.unreadable.push_back(error);
        }
    }
    // Without a readable day the archive is not asked; the lines below also need a first day to
    // take the code from.
    if (days.empty()) return done;
    std::map<std::string, SavedDay> held;
    // The paths must belong to one location, since the code of the first day stands for them all.
    if (auto error = archive.savedDays(days.front().location.code, held)) {
        done.failure = std::move(*error);
        return done;
    }
    // A day the archive holds with the same bytes is not written again: a night that fetches every day
    // of a memory again writes only the days that changed.
    done.read = days.size();
    // Counts the days held before whether or not their bytes changed.
    for (const ArchiveDay& day : days) done.replaced += held.count(day.day);
    // Copied now because the loop below may move the first day away, and its code with it.
    const std::string code = days.front().location.code;
    std::vector<ArchiveDay> changed;
    std::vector<std::string> same;
    for (ArchiveDay& day : days) {
        const auto before = held.find(day.day);
        if (before != held.end() && before->second.digest == day.digest) {
            same.push_back(day.day);
        } else {
            changed.push_back(std::move(day));
        }
    }
    // One time serves both calls, so changed and unchanged days of a run carry the same one.
    const std::int64_t now = SecondsNow();
    std::optional<std::string> error;
    if (!changed.empty()) error = archive.replaceDays(changed, now);
    // Unchanged days are given the new time as well: a file written again with the same bytes
    // would otherwise look newer than its saved day each time.
    if (!error && !same.empty()) error = archive.markSaved(code, same, now);
    // The counts go back to 0 but the unreadable lines are kept; the new value is complete before
    // it is assigned, so moving them out of done and back is sound.
    if (error) done = {0, 0, std::move(done.unreadable), std::move(*error)};
    return done;
}

std::vector<std::string> DayFilesToArchive(FileSystem& files, CountArchive& archive, const std::string& folder,
                                           const std::string& code, bool every, std::string& error) {
    std::map<std::string, SavedDay> held;
    // With every set, held stays empty and the archive is not asked.
    if (!every) {
        if (auto failed = archive.savedDays(code, held)) {
            error = std::move(*failed);
            return {};
        }
    }
    const DayFileNames names = DayFilesInFolder(files, folder, code);
    if (!names.problem.empty()) {
        error = "the folder cannot be listed: " + names.problem;
        return {};
    }
    std::vector<std::string> paths;
    for (const std::string& name : names) {
        // Joined without a separator, so folder must end with its own slash.
        const std::string path = folder + name;
        const auto saved = held.find(IsoDay(CalendarDayOfName(name)));
        // The file's status is asked for only when its day is held. A write time that cannot be
        // told counts as 0, which leaves a held day out.
        if (every || saved == held.end() || WrittenAt(files, path).value_or(0) > saved->second.saved)
            paths.push_back(path);
    }
    return paths;
}

std::vector<std::string> NotArchivedLines(const ArchivedFiles& done, const std::string& archiveName,
                                          const std::string& code) {
    std::vector<std::string> lines;
    for (const std::string& file : done.unreadable)
        lines.push_back("The archive " + archiveName + " did not take " + file);
    if (!done.failure.empty())
        lines.push_back("The archive " + archiveName + " did not take the days of " + code + ": " + done.failure);
    return lines;
}

}  // namespace tellaris
