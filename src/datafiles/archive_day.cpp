/*
 * Turns one DF file into an ArchiveDay. ReadArchiveDay reads the bytes, has them parsed, hands the
 * parsed file to ArchiveDayOf and adds the digest of the raw bytes. ArchiveDayOf gets the interval
 * ends from IntervalEnds as minutes of the day and only then turns them into moments of the zone's
 * clock. A failure travels up as an empty result with its reason in error.
 */
#include "datafiles/archive_day.h"

#include <stdexcept>

#include "core/calendar_day.h"
#include "core/zone_clock.h"
#include "datafiles/ma_file_text.h"
#include "datafiles/time_stamps.h"

namespace tellaris {

namespace {

constexpr int MinutesPerDay = 24 * 60;

// The end of each interval as a minute of the day, 1440 for the next midnight; empty when they do not
// follow one another within the day.
std::vector<int> IntervalEnds(const DayFile& file, std::string& error) {
    std::vector<int> ends;
    const std::size_t count = file.lines.size();
    if (count == 0) {
        error = "it holds no interval";
        return {};
    }
    // The first line alone decides whether the file is read as one with stamps.
    if (file.lines.front().stamp.empty()) {
        // More than 1440 lines fail here too, since the remainder is then 1440, so the share below
        // is at least one minute.
        if (MinutesPerDay % count != 0) {
            error = "it has no time stamps and its " + std::to_string(count) + " intervals do not share a day evenly";
            return {};
        }
        // 96 intervals share the day as 15, 30 and so on up to 96 * 15 = 1440.
        for (std::size_t i = 1; i <= count; ++i) ends.push_back(static_cast<int>(i * (MinutesPerDay / count)));
        return ends;
    }
    for (const DayFileLine& line : file.lines) {
        // 23:59 stands for the midnight that ends the day; so does 00:00 after an earlier stamp.
        int minute = line.stamp == "23:59" ? MinutesPerDay : MinuteOfDay(line.stamp);
        // A 00:00 on the first line stays 0; with 00:15 after it, ArchiveDayOf gets a start of -15
        // and refuses the file.
        if (minute == 0 && !ends.empty()) minute = MinutesPerDay;
        // The ends must rise strictly, which gives each later interval a length above zero; a
        // repeated stamp or a second midnight ends the reading.
        if (!ends.empty() && minute <= ends.back()) {
            error = "line " + std::to_string(line.lineNumber) + ": the stamp " + line.stamp +
                    " does not follow the one before";
            return {};
        }
        ends.push_back(minute);
    }
    return ends;
}

}  // namespace

std::optional<ArchiveDay> ArchiveDayOf(const DayFile& file, const std::string& sourceFile, std::string& error) {
    const std::vector<int> ends = IntervalEnds(file, error);
    if (ends.empty()) return std::nullopt;
    // The first interval is as long as the second; a day of one interval began at midnight.
    const int length = ends.size() > 1 ? ends[1] - ends[0] : ends[0];
    // Ends of 480 and 495 give a length of 15 and a start of 465 (07:45).
    const int firstStart = ends[0] - length;
    // Ends of 10 and 30 give a length of 20 and a start of -10.
    if (firstStart < 0) {
        error = "its first interval would begin before midnight";
        return std::nullopt;
    }
    const int year = RecordFullYear(std::stoi(file.date.substr(0, 2)));
    const int month = std::stoi(file.date.substr(3, 2)), day = std::stoi(file.date.substr(6, 2));

    ArchiveDay out;
    out.location.code = file.locationCode;
    out.location.name = file.name;
    out.location.place = file.place;
    // Column numbers count from 1 and the array from 0; a channel the file has no column for stays
    // empty.
    for (const DayFileColumn& column : file.columns)
        out.location.channels[static_cast<std::size_t>(column.number - 1)] =
            ArchiveChannel{column.name, column.firstDirection, column.secondDirection};
    out.day = IsoDay(CalendarDayOf(year, month, day));
    // Each interval starts where the one before it ended, so only the two outer edges can fall
    // short of the day.
    out.whole = firstStart == 0 && ends.back() == MinutesPerDay;
    out.sourceFile = sourceFile;
    // A day whose clock does not change lasts 24 hours from its midnight.
    const std::int64_t midnight = MomentOfWallClock(year, month, day, 0);
    const bool steady = MomentOfWallClock(year, month, day, MinutesPerDay) - midnight == 24 * 3600;
    // On a day of 23 or 25 hours, adding minutes to midnight would put the moments after the
    // change an hour off, so each is looked up on the wall clock.
    const auto moment = [&](int minute) {
        return steady ? midnight + std::int64_t{minute} * 60 : MomentOfWallClock(year, month, day, minute);
    };
    int start = firstStart;
    for (std::size_t i = 0; i < ends.size(); ++i) {
        ArchiveInterval interval;
        interval.start = moment(start);
        interval.end = moment(ends[i]);
        const DayFileLine& line = file.lines[i];
        // Stops at the shorter of the two lists: a column without a value on this line leaves its
        // count empty, which is not the same as 0.
        for (std::size_t c = 0; c < file.columns.size() && c < line.values.size(); ++c)
            interval.counts[static_cast<std::size_t>(file.columns[c].number - 1)] = line.values[c];
        out.intervals.push_back(interval);
        start = ends[i];
    }
    return out;
}

std::string DigestOf(const std::string& bytes) {
    // FNV-1a, 64 bits: enough to tell a file saved again with other counts from one saved with the same.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        // The cast keeps a byte of 128 or more from being sign-extended over the upper bits, so
        // the digest does not depend on whether char is signed.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text(16, '0');
    // Fills the text from its last digit, four bits at a time, so that it has 16 digits with
    // leading zeros kept.
    for (int i = 15; i >= 0; --i, hash >>= 4) text[static_cast<std::size_t>(i)] = Hex[hash & 15];
    return text;
}

std::optional<ArchiveDay> ReadArchiveDay(FileSystem& files, const std::string& path, std::string& error) {
    const std::size_t slash = path.find_last_of('/');
    const std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    const FileRead file = files.read(path, DayFileLimit);
    if (!file.read()) {
        error = fileName + ": the file cannot be read: " + file.problem;
        return std::nullopt;
    }
    const DayFileRead read = ParseDayFile(fileName, file.bytes);
    if (!read.ok()) {
        error = read.error.message();
        return std::nullopt;
    }
    auto day = ArchiveDayOf(*read.file, path, error);
    if (!day) {
        error = fileName + ": " + error;
        return std::nullopt;
    }
    // Taken over the whole file, so a change in its head alters the digest as a changed count
    // does.
    day->digest = DigestOf(file.bytes);
    return day;
}

}  // namespace tellaris
