/*
 * Works out from the DF file names of one location which days were delivered, which of the last
 * HistoryDays are missing, and how old the newest delivery is. Both DeliveryHistoryOf overloads
 * feed the same HistoryOf and differ only in how a file is tested for holding a part day. IsLate
 * judges the result, and DayRanges turns a list of missing days into text, adding what the record
 * of last calls says of their fate.
 */
#include "datafiles/delivery_history.h"

#include <algorithm>
#include <functional>
#include <map>

#include "core/calendar_day.h"
#include "core/text.h"
#include "datafiles/count_file_names.h"

namespace tellaris {

using std::chrono::sys_days;
using std::chrono::year_month_day;

std::optional<year_month_day> DayOfDayFile(const std::string& fileName) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // The length test guards the iterators, which reach up to position 8. Only the six digits are
    // tested here, not the letters before them or the location code.
    if (fileName.size() < 8 || !std::all_of(fileName.begin() + 2, fileName.begin() + 8, digit)) return std::nullopt;
    const year_month_day day = CalendarDayOfName(fileName);
    if (!day.ok()) return std::nullopt;
    return day;
}

std::string DayText(const year_month_day& day) {
    return TwoDigits(DayOf(day)) + "-" + TwoDigits(MonthOf(day)) + "-" + std::to_string(YearOf(day));
}

namespace {

using PartOf = std::function<std::optional<DaySpan>(const std::string& fileName)>;

DeliveryHistory HistoryOf(const std::vector<std::string>& dayFiles, const LocalDateTime& today, const PartOf& partOf) {
    const sys_days todays = sys_days{CalendarDayOf(today)};
    DeliveryHistory history;
    std::map<sys_days, std::string> onFile;  // the day's file; a later name of the same day wins
    for (const std::string& name : dayFiles) {
        const std::optional<year_month_day> day = DayOfDayFile(name);
        if (!day) continue;
        const sys_days at{*day};
        onFile[at] = name;
        if (at > todays) {
            ++history.laterDays;
            if (!history.latest || at > sys_days{*history.latest}) history.latest = day;
        }
    }
    // Each file looked at once, and only those of the fortnight and down to the newest whole day.
    std::map<sys_days, std::optional<DaySpan>> parts;
    // Asks partOf at most once per day and keeps the answer, also when it is empty. Today is never
    // asked about, so today's file counts whatever it holds. The day must be a key of onFile, or
    // at() throws. The returned reference survives later calls because a map does not move its
    // elements.
    const auto partOfDay = [&](sys_days day) -> const std::optional<DaySpan>& {
        const auto known = parts.find(day);
        if (known != parts.end()) return known->second;
        return parts.emplace(day, day < todays ? partOf(onFile.at(day)) : std::nullopt).first->second;
    };
    // Starts behind the last file not dated after today and walks back over part days to the first
    // file without a span. If there is none, newest stays empty.
    for (auto it = onFile.upper_bound(todays); it != onFile.begin();) {
        --it;
        if (partOfDay(it->first)) continue;
        history.newest = year_month_day{it->first};
        history.newestFile = it->second;
        break;
    }
    // Without a newest day ageNights keeps its 0, which otherwise means today, so readers must
    // test newest first.
    if (history.newest) history.ageNights = static_cast<int>((todays - sys_days{*history.newest}).count());
    // Counting down gives oldest first: with today 15-12-2026 the days run from 01-12-2026 to
    // 14-12-2026.
    for (int back = HistoryDays; back >= 1; --back) {
        const sys_days day = todays - std::chrono::days{back};
        if (!onFile.count(day)) {
            history.missing.emplace_back(day);
        } else if (const std::optional<DaySpan>& span = partOfDay(day)) {
            // A part day goes into both lists, which keeps partDays a subset of missing.
            history.missing.emplace_back(day);
            history.partDays.push_back({year_month_day{day}, *span});
        }
    }
    return history;
}

}  // namespace

DeliveryHistory DeliveryHistoryOf(FileSystem& files, const DayFileNames& dayFiles, const LocalDateTime& today) {
    DeliveryHistory history = HistoryOf(
        dayFiles, today, [&](const std::string& fileName) { return PartDayOfFile(files, dayFiles.folder + fileName); });
    history.folderProblem = dayFiles.problem;
    return history;
}

DeliveryHistory DeliveryHistoryOf(const std::vector<std::string>& dayFiles, const LocalDateTime& today) {
    return HistoryOf(dayFiles, today, [](const std::string&) { return std::optional<DaySpan>{}; });
}

// The pointer leads into partDays and holds only while that vector is unchanged.
const PartDay* DeliveryHistory::partDayOf(const year_month_day& day) const {
    for (const PartDay& part : partDays)
        if (part.day == day) return &part;
    return nullptr;
}

bool IsLate(const DeliveryHistory& h, bool todayOnly) {
    if (todayOnly) return !(h.newest && h.ageNights == 0);
    return !h.deliveredSinceYesterday();
}

// Expects days in ascending order, since a run grows only while the next entry is exactly one day
// later.
std::string DayRanges(const std::vector<year_month_day>& days, const std::string& to, const LastCalls* record,
                      const FateWords& words, const std::vector<PartDay>& parts) {
    const auto fate = [&](std::size_t i) {
        return record ? FateOfMissingDay(record, days[i]) : MissingDayFate::Unknown;
    };
    const auto part = [&](std::size_t i) -> const PartDay* {
        for (const PartDay& p : parts)
            if (p.day == days[i]) return &p;
        return nullptr;
    };
    std::string text;
    for (std::size_t i = 0; i < days.size();) {
        std::size_t last = i;
        // A part day neither starts a run nor joins one. With 9, 10 and 11 December of one fate
        // and the 11th a part day, the first round ends at the 10th and the 11th gets its own
        // entry.
        while (!part(i) && last + 1 < days.size() &&
               sys_days{days[last + 1]} - sys_days{days[last]} == std::chrono::days{1} && fate(last + 1) == fate(i) &&
               !part(last + 1))
            ++last;
        if (!text.empty()) text += ", ";
        text += DayText(days[i]);
        if (last > i) text += to + DayText(days[last]);
        std::vector<std::string> notes;
        if (const PartDay* p = part(i)) notes.push_back(words.partDay + ", " + p->span.from + "-" + p->span.to);
        if (fate(i) == MissingDayFate::StillInLogger) notes.push_back(words.stillInLogger);
        if (fate(i) == MissingDayFate::Lost) notes.push_back(words.lost);
        // The first note opens the bracket and later ones follow a comma; the bracket is closed
        // only if there was a note.
        for (std::size_t n = 0; n < notes.size(); ++n) text += (n == 0 ? " (" : ", ") + notes[n];
        if (!notes.empty()) text += ")";
        i = last + 1;
    }
    return text;
}

}  // namespace tellaris
