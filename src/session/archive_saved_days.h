#pragma once

#include "core/local_date_time.h"

namespace tellaris {

struct RunContext;
class SaveTicket;

// At the start of a run with an archive: hands it, for every location the run calls, the DF files in
// its backup folder that it lacks (a day it does not hold, or one saved since), so that what a night
// could not archive is archived by the next.
void BeginArchive(const RunContext& ctx);

// Hands the DF files of a saved batch to the archive, now that they are on disk: each day once, read
// from the first copy of it that was saved (the backup folder's).
void ArchiveSavedDayFiles(const RunContext& ctx, int location, const SaveTicket& ticket);

// Hands the archive the DF file of today that the today step saved in the backup folder.
void ArchiveDayFileOfToday(const RunContext& ctx, int location, const LocalDateTime& pcDate);

// Waits until the archive has everything handed to it; what it could not take is a line in the session
// log and in the run's ArchiveErrors, before the run's last lines.
void AwaitArchive(const RunContext& ctx);

}  // namespace tellaris
