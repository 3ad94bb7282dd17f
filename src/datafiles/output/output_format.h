#pragma once

#include <string>

#include "core/column_totals.h"
#include "datafiles/count_day.h"
#include "datafiles/count_table.h"
#include "datafiles/load_counts.h"
#include "startup/location.h"

namespace tellaris {

// A count file format: the module that makes one file of a day of counts. Each format is one file of
// this folder that defines its OutputFormat; the writers (count_writers.h) decide whether a day's file is
// written and save it, the same way for every format and both of a logger's ways to give a day.
struct OutputFormat {
    const char* prefix;            // the file name's first letters: "DF" in DF120508.007
    const char* writerName;        // "DayFile": its errors begin "WriteDayFileToday: ", "WriteDayFileFromMemory: "
    BalancingFactor memoryFactor;  // how the balancing factor of a memory record's counts is formed
    // Whether the file is saved in the data folder as well as in the backup folder.
    bool (*toDataFolder)(const Location& loc);
    // The file's text without the line end of its last line; every value written is added to totals.
    std::string (*text)(const CountDay& day, const CountTable& counts, const Location& loc, const std::string& fileName,
                        ColumnTotals& totals);
};

// The formats, one file each.
extern const OutputFormat DfFormat;  // df_format.cpp
extern const OutputFormat MaFormat;  // ma_format.cpp

}  // namespace tellaris
