/*
 * Writes archive days as CSV text, the header apart from the rows so that many days can follow one
 * header. Both make 4 + 4 * 3 = 16 fields a line, and each line brings its own CR LF, so the texts
 * can simply be joined.
 */
#include "datafiles/count_csv.h"

#include "core/zone_clock.h"

namespace tellaris {

namespace {

// A field quoted where it holds a comma, a quote or a line end, its quotes doubled.
std::string Field(const std::string& text) {
    // Text without these characters goes out as it is; a name such as A "B" becomes "A ""B""".
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

std::string CountCsvHeader() {
    std::string header = "location,name,interval_start,interval_end";
    for (int c = 1; c <= 4; ++c) {
        const std::string n = std::to_string(c);
        header += ",channel" + n + ",direction" + n + ",count" + n;
    }
    return header + "\r\n";
}

std::string CountCsvRows(const ArchiveDay& day) {
    const std::string location = Field(day.location.code) + "," + Field(day.location.name);
    std::string rows;
    for (const ArchiveInterval& interval : day.intervals) {
        rows += location + "," + IsoWithOffset(interval.start) + "," + IsoWithOffset(interval.end);
        for (std::size_t c = 0; c < 4; ++c) {
            const auto& channel = day.location.channels[c];
            // A missing channel still gives two empty fields, which keeps the later columns under
            // their titles.
            rows += channel ? "," + Field(channel->name) + "," + Field(channel->firstDirection) : ",,";
            // A count of 0 is written as 0; only a missing one leaves the field empty.
            rows += "," + (interval.counts[c] ? std::to_string(*interval.counts[c]) : std::string());
        }
        rows += "\r\n";
    }
    return rows;
}

}  // namespace tellaris
