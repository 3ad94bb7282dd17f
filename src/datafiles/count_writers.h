#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/column_totals.h"
#include "datafiles/count_day.h"
#include "datafiles/image_bytes.h"
#include "datafiles/scan_state.h"
#include "datafiles/writer_setup.h"
#include "platform/held_saves.h"
#include "startup/location.h"

namespace tellaris {

// Something a writer met on its way that the session reports: a folder that could not be made, or a
// copy that could not be saved.
struct WriterNotice {
    enum class Kind { FolderNotFound, SaveError };
    Kind kind;
    std::string text;  // "<folder> not found!" or "<path> SaveError: <the system's description>"
};

// What one writer call did.
struct WriterResult {
    int code = -1;                      // 1 done, 0 nothing saved, 2 skipped, -1 no further day or error
    ColumnTotals totals{};              // every value written in output columns 1 to 4, also when no file was written
    std::optional<std::chrono::year_month_day> day;  // memory writers: the record's day when a record was found
    bool saveFailed = false;            // a copy that was asked for could not be saved
    std::vector<WriterNotice> notices;  // in the order they happened
    std::string error;                  // the error that ended the writer ("WriteDayFileToday: ..."); empty if none
};

// The writers of the DF and the MA files (datafiles/output/), from today's counts and from the memory. A
// today writer saves its file before it returns. A memory writer handles the next day record from where
// the scan stands and holds its copies in held, so that one batch serves every day of the step: the save
// outcome (SaveError notices, saveFailed) comes from HeldCountFilesResult.
WriterResult WriteDayFileToday(const TodayData& today, const Location& loc, const WriterSetup& setup);
WriterResult WriteDayFileFromMemory(ImageBytes image, ScanState& scan, const Location& loc, const WriterSetup& setup,
                                    HeldSaves& held);
WriterResult WriteMaFileToday(const TodayData& today, const Location& loc, const WriterSetup& setup);
WriterResult WriteMaFileFromMemory(ImageBytes image, ScanState& scan, const Location& loc, const WriterSetup& setup,
                                   HeldSaves& held);

}  // namespace tellaris
