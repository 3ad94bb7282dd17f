#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace tellaris {

// The days before today whose files an operator looks for every morning.
constexpr int HistoryDays = 14;

// What a location's DF files say about its deliveries on a given day.
struct DeliveryHistory {
    // The newest day on file that is not after today, and its file's name.
    std::optional<std::chrono::year_month_day> newest;
    std::string newestFile;
    int ageNights = 0;  // today minus newest; 0 for today, 1 for yesterday
    // The days of the HistoryDays before today (yesterday back) without a file, oldest first.
    std::vector<std::chrono::year_month_day> missing;
    // Files dated after today (a logger clock running ahead): they neither count as newest nor as delivered.
    int laterDays = 0;
    std::optional<std::chrono::year_month_day> latest;  // the newest of those

    // Whether a day from yesterday or later is on file.
    bool deliveredSinceYesterday() const { return newest && ageNights <= 1; }
};

// The history of one folder given its DF file names (as DayFilesInFolder lists them) and today. Names
// whose six digits are no calendar day are passed over.
DeliveryHistory DeliveryHistoryOf(const std::vector<std::string>& dayFiles, const LocalDateTime& today);

// The calendar day of a DF file name's date digits; none when they are no day (month 13, 30 February).
std::optional<std::chrono::year_month_day> DayOfDayFile(const std::string& fileName);

// "DD-MM-YYYY", as the logs write dates.
std::string DayText(const std::chrono::year_month_day& day);

// "06-12-2026, 09-12-2026 to 12-12-2026": runs of following days as one range, to between its ends.
std::string DayRanges(const std::vector<std::chrono::year_month_day>& days, const std::string& to = " to ");

// The history in words, its parts joined by separator: "newest day 17-12-2026, 1 night old" (or "no day
// on file in " and the folder), "3 of the last 14 days missing: 06-12-2026, 10-12-2026 to 11-12-2026",
// and, when there are any, the days dated after today.
std::string DeliveryHistoryText(const DeliveryHistory& history, const std::string& folder,
                                const std::string& separator = "; ");

}  // namespace tellaris
