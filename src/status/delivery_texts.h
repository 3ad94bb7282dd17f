#pragma once

#include <string>

#include "core/language.h"
#include "datafiles/delivery_history.h"
#include "datafiles/last_calls.h"

namespace tellaris {

// A location's deliveries in words, its parts joined by separator: "newest day 17-12-2026, 1 night old"
// (or "no day on file in " and the folder), "3 of the last 14 days missing: 06-12-2026, 10-12-2026 to
// 11-12-2026", and, when there are any, the days dated after today. With the location's record of its last
// calls the missing days say whether the logger still holds them, and LastCallsText follows. Both front
// ends word it so, in the language of LANGUAGE. Of a folder that cannot be read only FolderProblemText is
// said, as nothing of its days is known.
std::string DeliveryText(const DeliveryHistory& history, const std::string& folder, Language language,
                         const std::string& separator = "; ", const LastCallsRead* calls = nullptr);

// "the backup folder cannot be read: " and why.
std::string FolderProblemText(const std::string& problem, Language language);

// The record in words: "last attempt 18-12-2026 02:00:13 FAILED (No connection!)", "last success ..."
// (or "no success on record"), "the logger held 11-09-2026 to 15-12-2026 on 16-12-2026" and, when it held
// days not on file, "110 days in the logger not on file yet", joined by separator; or why there is none.
std::string LastCallsText(const LastCallsRead& calls, Language language, const std::string& separator = "; ");

// The newest day on file and its age, "17-12-2026, 1 night old" ("today"); empty when none is.
std::string NewestDayText(const DeliveryHistory& history, Language language);

// A day of the counts window's strip that has no file, and whether the logger still holds it:
// "17-12-2026: missing, lost".
std::string MissingDayText(const std::string& day, MissingDayFate fate, Language language);

}  // namespace tellaris
