#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "datafiles/day_file_list.h"
#include "datafiles/last_calls.h"
#include "datafiles/part_day.h"
#include "platform/clock.h"

namespace tellaris {

// The days before today whose files an operator looks for every morning.
constexpr int HistoryDays = 14;

// A day before today whose file holds only a part of it: not delivered.
struct PartDay {
    std::chrono::year_month_day day;
    DaySpan span;
};

// What a location's DF files say about its deliveries on a given day.
struct DeliveryHistory {
    // The newest day delivered that is not after today, and its file's name: today's file of any part
    // of the day, or the file of an earlier day that holds the day to its end.
    std::optional<std::chrono::year_month_day> newest;
    std::string newestFile;
    int ageNights = 0;  // today minus newest; 0 for today, 1 for yesterday
    // The days of the HistoryDays before today (yesterday back) without a file or with a part day only,
    // oldest first.
    std::vector<std::chrono::year_month_day> missing;
    // The days of missing whose file holds a part day, oldest first.
    std::vector<PartDay> partDays;
    // Files dated after today (a logger clock running ahead): they neither count as newest nor as delivered.
    int laterDays = 0;
    std::optional<std::chrono::year_month_day> latest;  // the newest of those
    // Why the folder could not be listed (DayFileNames::problem): then nothing of its days is known, and
    // none counts as delivered.
    std::string folderProblem;

    // Whether a day from yesterday or later is on file.
    bool deliveredSinceYesterday() const { return newest && ageNights <= 1; }
    // The part day of partDays on day; none when the day is not one.
    const PartDay* partDayOf(const std::chrono::year_month_day& day) const;
};

// Whether a location is late: nothing delivered from yesterday or later (a part day of yesterday is not
// delivered), or, for a run of the counts of today only (the TDO switch), nothing from today. --status and
// the late call both go by it.
bool IsLate(const DeliveryHistory& history, bool todayOnly);

// The history of one folder given its DF files (as DayFilesInFolder lists them) and today: the files of
// the days before today that count are looked at for part days (PartDayOfFile). Names whose six digits
// are no calendar day are passed over; a folder that could not be listed keeps its problem.
DeliveryHistory DeliveryHistoryOf(FileSystem& files, const DayFileNames& dayFiles, const LocalDateTime& today);

// The same from the names alone, each file taken to hold its whole day.
DeliveryHistory DeliveryHistoryOf(const std::vector<std::string>& dayFiles, const LocalDateTime& today);

// The calendar day of a DF file name's date digits; none when they are no day (month 13, 30 February).
std::optional<std::chrono::year_month_day> DayOfDayFile(const std::string& fileName);

// "DD-MM-YYYY", as the logs write dates.
std::string DayText(const std::chrono::year_month_day& day);

// What is said of missing days the logger still holds and of those it no longer holds, and of a part day.
struct FateWords {
    std::string stillInLogger = MissingDayFateText(MissingDayFate::StillInLogger);
    std::string lost = MissingDayFateText(MissingDayFate::Lost);
    std::string partDay = "part day";
};

// "06-12-2026, 09-12-2026 to 12-12-2026": runs of following days as one range, to between its ends. With
// the location's record of its last calls a range holds days of one fate only, and its words follow it:
// "06-12-2026 (lost), 09-12-2026 to 12-12-2026 (still in the logger)". A day of parts stands alone with
// its span: "13-12-2026 (part day, 00:00-00:30, still in the logger)".
std::string DayRanges(const std::vector<std::chrono::year_month_day>& days, const std::string& to = " to ",
                      const LastCalls* record = nullptr, const FateWords& words = {},
                      const std::vector<PartDay>& parts = {});

}  // namespace tellaris
