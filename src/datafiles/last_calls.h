#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "core/local_date_time.h"
#include "core/reason.h"
#include "platform/file_system.h"
#include "platform/held_saves.h"

namespace tellaris {

// The day records a logger's memory held when it was downloaded.
struct MemoryDays {
    LocalDateTime downloadedAt;
    // The oldest and newest day of its records; none when the memory held no day record.
    std::optional<std::chrono::year_month_day> oldest;
    std::optional<std::chrono::year_month_day> newest;
    // The days it held that were not on file as whole days after that session: more than one session
    // writes, caught up over the following nights. The record's line "notonfile" says it when above 0, so
    // that the record of a logger whose days are all on file reads as the version before wrote it.
    int notOnFile = 0;
};

// How a location's last calls went: state of the program folder kept between runs, never configuration.
// It tells the morning after which missing days the logger still holds.
struct LastCalls {
    // The last session that ended: when, whether it ended "OK", and why not.
    LocalDateTime attemptAt;
    bool attemptOk = false;
    Reason reason;  // none after a success
    // The last session that ended "OK".
    std::optional<LocalDateTime> successAt;
    // The last memory download, kept through later calls that did not download.
    std::optional<MemoryDays> memory;
};

// A record as read: the record, or none and a message that names the file and, for a damaged record,
// its line and value.
struct LastCallsRead {
    std::optional<LastCalls> record;
    std::string problem;
    bool missing = false;  // no record yet, as against one that cannot be read or is damaged
    std::string path;      // the record's file
};

// A location's record: the folder LastCalls in the program folder, file "calls." + LOCATIONCODE.
std::string LastCallsFolder(const std::string& programFolder);
std::string LastCallsPath(const std::string& programFolder, const std::string& locationCode);

// Reads a location's record. A missing file is "no calls on record yet (file)"; a file that cannot be
// read or is damaged gives its reason. Neither is a fault of the run.
LastCallsRead ReadLastCalls(FileSystem& files, const std::string& path);

// The record from the bytes of its file; path names it in the message of a damaged record.
LastCallsRead ParseLastCalls(const std::string& bytes, const std::string& path);

// The bytes of the record's file: one "key value" line each, LF line ends. The reason is its English text
// on the line "reason" and its name (ReasonKey) on the line "#cause", which the version before skips as a
// comment, as it refuses a key it does not know.
std::string LastCallsBytes(const LastCalls& record);

// Holds the record in held, to replace the earlier one in one step when held is saved (written in full,
// flushed, then renamed): a run killed at any moment leaves the old record or the new one. The LastCalls
// folder is made before, once for a run.
void HoldLastCalls(HeldSaves& held, const std::string& programFolder, const std::string& locationCode,
                   const LastCalls& record);

// The record after a session that ended at `at`, "OK" or with reason (its words on one line); download is what the
// memory held when this session downloaded it, none for a session that did not get that far.
LastCalls AfterSession(std::optional<LastCalls> before, const LocalDateTime& at, bool ok, Reason reason,
                       const std::optional<MemoryDays>& download);

// Whether a day without a file can still be fetched: lost when it is older than the oldest day the
// memory held at its last download (every day before the download, when the memory held none); unknown
// without a download on record.
enum class MissingDayFate { StillInLogger, Lost, Unknown };
MissingDayFate FateOfMissingDay(const LastCalls* record, const std::chrono::year_month_day& day);

// "still in the logger", "lost", or empty for unknown.
std::string MissingDayFateText(MissingDayFate fate);

// "YYYY-MM-DD hh:mm:ss", as the record writes a moment.
std::string RecordTimeText(const LocalDateTime& t);

}  // namespace tellaris
