#pragma once

#include <string>

#include "datafiles/writer_setup.h"
#include "startup/location.h"

namespace tellaris {

// What the memory writers do with the file of a day record, by the TODAY and OVERWRITE options.
enum class MemoryFileDecision {
    SkipToday,     // the record is today's and TODAY is not "1": result 2, nothing written
    KeepExisting,  // a past day already in the default backup folder with OVERWRITE "0": result 1, nothing written
    Write,
};

// The record is today's when the date digits of its file name are the PC's date.
bool IsTodaysFile(const std::string& fileName, const LocalDateTime& pcDate);

MemoryFileDecision DecideMemoryFile(const WriterSetup& setup, const Location& loc, const std::string& fileName);

}  // namespace tellaris
