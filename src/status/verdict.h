#pragma once

#include <string>

#include "core/language.h"

#include "status/night_status.h"
#include "status/run_figures.h"

namespace tellaris {

// How every output names a location's deliveries.
enum class Verdict {
    Fresh,             // not late (also a location no unattended run calls)
    Late,              // late, and its last call did not end "OK"
    OkStillLate,       // its last call ended "OK" (in this run, else by its record) but it is still behind
    NeverCalled,       // a run leaves it out (LeftOutReason)
    FolderUnreadable,  // its backup folder cannot be listed: its deliveries are not known
};

// The verdict on l, after the run of run when there was one: a location this run called and that ended
// "OK" still behind is OkStillLate whatever its AUTOSTART. A backup folder that cannot be read is said
// whatever the run did, as it is for a technician to mend.
Verdict VerdictOf(const LocationStatus& l, const RunFigures* run);

// "fresh", "late", "OK, still late 3 nights" ("OK, still late, nothing on file"), "never called: " and
// the reason, "the backup folder cannot be read: " and the problem; in English unless another language is asked for.
std::string VerdictWords(const LocationStatus& l, Verdict verdict, Language language = Language::English);

// "OK, still late 3 nights" ("OK, still late, nothing on file").
std::string StillLateWords(const LocationStatus& l, Language language = Language::English);

// "fresh", "late", "ok_still_late", "never_called", "folder_unreadable": the verdict as the machine-readable
// outputs name it.
std::string VerdictKey(Verdict verdict);

}  // namespace tellaris
