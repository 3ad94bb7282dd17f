/*
 * Keeps a small text record of a location's last calls: the latest attempt and its outcome, the
 * latest success, and what the latest memory download held. AfterSession derives the new record
 * from the previous one, LastCallsBytes turns it into lines of a key and a value, and
 * HoldLastCalls hands those to the held saves. ReadLastCalls and ParseLastCalls go the other way
 * and refuse a damaged record as a whole instead of using part of it. FateOfMissingDay then uses
 * the downloaded days to tell whether a missing day can still be fetched.
 */
#include "datafiles/last_calls.h"

#include <algorithm>
#include <map>
#include <memory>

#include "core/calendar_day.h"
#include "core/text.h"
#include "startup/program_files.h"

namespace tellaris {

namespace {

using std::chrono::sys_days;

// A record is a few short lines; its longest, the reason, is one message.
constexpr std::size_t RecordLimit = 64 * 1024;
// The line of the reason's name: a comment to the version before, which refuses a key it does not know.
const std::string CauseKey = "#cause";
// The most of a damaged line a message quotes.
constexpr std::size_t ShownLine = 60;
using std::chrono::year_month_day;

// Exactly `width` digits at text[at...]; none otherwise.
std::optional<int> NumberAt(const std::string& text, std::size_t at, std::size_t width) {
    // Checked before the loop, so text that is too short gives none instead of a read past its
    // end.
    if (at + width > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + width; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// A number of days: one to five digits.
std::optional<int> DayCount(const std::string& text) {
    // The limit of five digits also keeps the sum in NumberAt far from overflowing an int.
    if (text.empty() || text.size() > 5) return std::nullopt;
    return NumberAt(text, 0, text.size());
}

// "YYYY-MM-DD hh:mm:ss", a calendar day and a time of day.
std::optional<LocalDateTime> ParseMoment(const std::string& text) {
    // The fixed length and separators come first, so the positions read below exist and nothing
    // may follow the seconds.
    if (text.size() != 19 || text[10] != ' ' || text[13] != ':' || text[16] != ':') return std::nullopt;
    const auto day = ParseIsoDay(text.substr(0, 10));
    const auto h = NumberAt(text, 11, 2), mi = NumberAt(text, 14, 2), s = NumberAt(text, 17, 2);
    if (!day || !h || !mi || !s || *h > 23 || *mi > 59 || *s > 59) return std::nullopt;
    LocalDateTime t = StartOfDay(*day);
    t.hour = *h;
    t.minute = *mi;
    t.second = *s;
    return t;
}

// A reason on one line, whatever the words it came with.
std::string OneLine(std::string text) {
    // A line break inside a reason would start a new line of the record, which ParseLastCalls
    // would refuse as an unknown key.
    for (char& c : text) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    return Trim(text);
}

}  // namespace

// ParseMoment accepts exactly this layout, so the two must change together.
std::string RecordTimeText(const LocalDateTime& t) {
    return Digits(t.year, 4) + "-" + TwoDigits(t.month) + "-" + TwoDigits(t.day) + " " + TwoDigits(t.hour) + ":" +
           TwoDigits(t.minute) + ":" + TwoDigits(t.second);
}

std::string LastCallsFolder(const std::string& programFolder) { return programFolder + LastCallsFolderName + "/"; }

std::string LastCallsPath(const std::string& programFolder, const std::string& locationCode) {
    return LastCallsFolder(programFolder) + "calls." + locationCode;
}

// Optional lines are left out when there is nothing to say. Every key written here must also stand
// in Keys of ParseLastCalls, or the program refuses its own record.
std::string LastCallsBytes(const LastCalls& r) {
    std::string text = "# The last calls of one location; rewritten at the end of each of its sessions.\n";
    text += "attempt " + RecordTimeText(r.attemptAt) + "\n";
    text += std::string("outcome ") + (r.attemptOk ? "OK" : "FAILED") + "\n";
    if (!r.attemptOk) {
        text += "reason " + OneLine(ReasonText(r.reason)) + "\n";
        if (const std::string key = ReasonKey(r.reason); !key.empty()) text += CauseKey + " " + key + "\n";
    }
    if (r.successAt) text += "success " + RecordTimeText(*r.successAt) + "\n";
    if (r.memory) {
        text += "download " + RecordTimeText(r.memory->downloadedAt) + "\n";
        // The two days are written together or not at all, because the parser takes one without
        // the other as damage.
        if (r.memory->oldest && r.memory->newest) {
            text += "oldest " + IsoDay(*r.memory->oldest) + "\n";
            text += "newest " + IsoDay(*r.memory->newest) + "\n";
        }
        if (r.memory->notOnFile > 0) text += "notonfile " + std::to_string(r.memory->notOnFile) + "\n";
    }
    return text;
}

// Works in two passes: the first checks each line by itself and collects the values by key, the
// second checks which keys need each other and builds the record. Line order therefore does not
// matter, and the first fault found ends the parse with no record.
LastCallsRead ParseLastCalls(const std::string& bytes, const std::string& path) {
    const auto damaged = [&](const std::string& why) {
        return LastCallsRead{std::nullopt, "the record of the last calls " + path + " is damaged: " + why, false, path};
    };
    std::map<std::string, std::string> values;
    const std::vector<std::string> lines = TextLines(bytes);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // Comments are skipped, but the cause line also begins with '#' and has to get through to
        // the key check.
        if (Trim(line).empty() || (line[0] == '#' && !line.starts_with(CauseKey + " "))) continue;
        const std::size_t space = line.find(' ');
        // Without a space find gives npos, so the whole line becomes the key and the value stays
        // empty.
        const std::string key = line.substr(0, space);
        const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        const std::string where = "line " + std::to_string(i + 1) + " \"" + Excerpt(line, ShownLine) + "\"";
        static const std::string Keys[] = {"attempt",  "outcome", "reason", CauseKey,   "success",
                                           "download", "oldest",  "newest", "notonfile"};
        if (std::find(std::begin(Keys), std::end(Keys), key) == std::end(Keys)) return damaged(where + " is unknown");
        // emplace leaves an existing key alone and reports it, so a repeated line counts as damage
        // and neither value wins.
        if (!values.emplace(key, value).second) return damaged(where + " repeats \"" + key + "\"");
        const bool moment = key == "attempt" || key == "success" || key == "download";
        // The formats are checked here so that the values can be dereferenced below without
        // another test.
        if (moment && !ParseMoment(value)) return damaged(where + ": no time \"YYYY-MM-DD hh:mm:ss\"");
        if ((key == "oldest" || key == "newest") && !ParseIsoDay(value))
            return damaged(where + ": no day \"YYYY-MM-DD\"");
        if (key == "outcome" && value != "OK" && value != "FAILED") return damaged(where + ": not OK or FAILED");
        if (key == "notonfile" && !DayCount(value)) return damaged(where + ": no number of days");
    }
    if (!values.count("attempt") || !values.count("outcome"))
        return damaged("the lines \"attempt\" and \"outcome\" are needed");
    // count is 0 or 1 in a map, so unequal counts mean that one of the pair is absent.
    if (values.count("oldest") != values.count("newest") || (values.count("oldest") && !values.count("download")))
        return damaged("\"oldest\" and \"newest\" come together, with \"download\"");
    if (values.count("notonfile") && !values.count("download")) return damaged("\"notonfile\" comes with \"download\"");

    LastCalls r;
    r.attemptAt = *ParseMoment(values["attempt"]);
    r.attemptOk = values["outcome"] == "OK";
    // A name this version does not know (a later one's) leaves the English text to go by, as it does for a
    // record without names.
    if (!r.attemptOk) {
        // The named cause goes before the English text. Both are looked at only for a failed
        // attempt; a record with outcome OK keeps an empty reason even if it has such lines.
        const std::optional<Reason> named = values.count(CauseKey) ? ReasonOfKey(values[CauseKey]) : std::nullopt;
        r.reason = named ? *named : ReasonOfEnglish(values["reason"]);
    }
    if (values.count("success")) r.successAt = ParseMoment(values["success"]);
    if (values.count("download")) {
        r.memory = MemoryDays{*ParseMoment(values["download"]), std::nullopt, std::nullopt};
        if (values.count("notonfile")) r.memory->notOnFile = *DayCount(values["notonfile"]);
        if (values.count("oldest")) {
            r.memory->oldest = ParseIsoDay(values["oldest"]);
            r.memory->newest = ParseIsoDay(values["newest"]);
            // Equal days pass: a memory that holds a single day has the same oldest and newest.
            if (sys_days{*r.memory->oldest} > sys_days{*r.memory->newest})
                return damaged("\"oldest\" " + values["oldest"] + " comes after \"newest\" " + values["newest"]);
        }
    }
    return {r, "", false, path};
}

LastCallsRead ReadLastCalls(FileSystem& files, const std::string& path) {
    const FileRead file = files.read(path, RecordLimit);
    // A record that does not exist yet is told apart from one that cannot be read by the flag set
    // here, since a location without calls is no error.
    if (file.kind == FileRead::Kind::Missing)
        return {std::nullopt, "no calls on record yet (" + path + ")", true, path};
    if (!file.read()) {
        return {std::nullopt, "the record of the last calls " + path + " cannot be read: " + file.problem, false, path};
    }
    return ParseLastCalls(file.bytes, path);
}

void HoldLastCalls(HeldSaves& held, const std::string& programFolder, const std::string& locationCode,
                   const LastCalls& record) {
    // The bytes are made now, so later changes to record do not reach the held save.
    held.add(LastCallsPath(programFolder, locationCode), std::make_shared<const std::string>(LastCallsBytes(record)));
}

// Carries over what the session did not renew: a failed call keeps the earlier success time, and a
// session without a download keeps the earlier memory days. A download replaces them even when the
// session failed. With no earlier record it starts from an empty one.
LastCalls AfterSession(std::optional<LastCalls> before, const LocalDateTime& at, bool ok, Reason reason,
                       const std::optional<MemoryDays>& download) {
    LastCalls r = before.value_or(LastCalls{});
    r.attemptAt = at;
    r.attemptOk = ok;
    r.reason = ok ? Reason{} : std::move(reason);
    // LastCallsBytes flattens the reason as well; doing it here gives the record in memory the
    // same single line.
    r.reason.words = OneLine(r.reason.words);
    if (ok) r.successAt = at;
    if (download) r.memory = download;
    return r;
}

MissingDayFate FateOfMissingDay(const LastCalls* record, const year_month_day& day) {
    if (!record || !record->memory) return MissingDayFate::Unknown;
    const MemoryDays& m = *record->memory;
    // If the download named no oldest day, the day of the download is the limit: downloaded on
    // 10-12-2026, the 9th counts as lost and the 10th as still in the logger. With an oldest day,
    // that day itself is still held.
    const sys_days oldest = m.oldest ? sys_days{*m.oldest} : sys_days{CalendarDayOf(m.downloadedAt)};
    return sys_days{day} < oldest ? MissingDayFate::Lost : MissingDayFate::StillInLogger;
}

std::string MissingDayFateText(MissingDayFate fate) {
    switch (fate) {
        case MissingDayFate::StillInLogger: return "still in the logger";
        case MissingDayFate::Lost: return "lost";
        // An unknown fate gets no words, so the result is empty.
        case MissingDayFate::Unknown: break;
    }
    return "";
}

}  // namespace tellaris
