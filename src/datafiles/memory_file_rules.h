#pragma once

#include <string>

#include "datafiles/writer_setup.h"
#include "platform/held_saves.h"
#include "startup/location.h"

namespace tellaris {

// What the memory writers do with the file of a day record, by the TODAY and OVERWRITE options.
enum class MemoryFileDecision {
    SkipToday,     // the record is today's and TODAY is not "1": result 2, nothing written
    KeepExisting,  // a past day already on disk as a whole day (no fewer intervals than the record) in the
                   // default backup folder with OVERWRITE "0": result 1, nothing written
    Write,         // also over a file of fewer intervals, such as the part day TODAY "1" saved
    // a past day held for the default backup folder in this step with OVERWRITE "0": written only if
    // that held copy is not saved (OverwriteGuard), as had each file been saved at once; result 1
    WriteUnlessHeldSaved,
};

// The record is today's when the date digits of its file name are the PC's date.
bool IsTodaysFile(const std::string& fileName, const LocalDateTime& pcDate);

// The memory writers skip the record of today unless TODAY is "1".
bool SkipsTodaysRecord(const Location& loc, const std::string& fileName, const LocalDateTime& pcDate);

// recordIntervals: the intervals of the logger's record of the day. held: the files of the step so far.
// Only a file on disk is there; a held one may still fail to save.
MemoryFileDecision DecideMemoryFile(const WriterSetup& setup, const Location& loc, const std::string& fileName,
                                    int recordIntervals, const HeldSaves& held);

// Whether the day's file is on disk in the default backup folder with no fewer intervals than the record.
bool OnFileWhole(const WriterSetup& setup, const Location& loc, const std::string& fileName, int recordIntervals);

// The held file whose save decides a WriteUnlessHeldSaved file: its copy in the default backup folder.
std::string OverwriteGuard(const WriterSetup& setup, const Location& loc, const std::string& fileName);

}  // namespace tellaris
