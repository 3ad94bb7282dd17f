#pragma once

#include <string>

#include "datafiles/writer_setup.h"
#include "platform/held_saves.h"
#include "startup/location.h"

namespace tellaris {

// What the memory writers do with the file of a day record, by the TODAY and OVERWRITE options.
enum class MemoryFileDecision {
    SkipToday,     // the record is today's and TODAY is not "1": result 2, nothing written
    KeepExisting,  // a past day already in the default backup folder (or held for it) with OVERWRITE "0":
                   // result 1, nothing written
    Write,
};

// The record is today's when the date digits of its file name are the PC's date.
bool IsTodaysFile(const std::string& fileName, const LocalDateTime& pcDate);

// The memory writers skip the record of today unless TODAY is "1".
bool SkipsTodaysRecord(const Location& loc, const std::string& fileName, const LocalDateTime& pcDate);

// held: the files of the step so far, which count as there, as they would be had each been saved at once.
MemoryFileDecision DecideMemoryFile(const WriterSetup& setup, const Location& loc, const std::string& fileName,
                                    const HeldSaves& held);

}  // namespace tellaris
