#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tellaris {

// One output column of a location's DF files: its name and its channel's two direction words.
struct ArchiveChannel {
    std::string name;
    std::string firstDirection;
    std::string secondDirection;

    bool operator==(const ArchiveChannel&) const = default;
};

// A location as its DF header gives it; the channels by output column (1..4 at 0..3), absent ones empty.
struct ArchiveLocation {
    std::string code;
    std::string name;
    std::string place;
    std::array<std::optional<ArchiveChannel>, 4> channels;

    bool operator==(const ArchiveLocation&) const = default;
};

// One interval: its start and end as moments (seconds since 1970 UTC) and its counts by output column.
struct ArchiveInterval {
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::array<std::optional<std::int64_t>, 4> counts;
};

// One location-day of counts, as one DF file holds it.
struct ArchiveDay {
    ArchiveLocation location;
    std::string day;  // YYYY-MM-DD
    bool whole = false;
    std::string sourceFile;
    std::string digest;  // of the file's bytes: a day saved again with the same bytes is not written again
    std::vector<ArchiveInterval> intervals;
};

// What the archive holds of a day: when it took it, and the digest of its file.
struct SavedDay {
    std::int64_t saved = 0;
    std::string digest;

    bool operator==(const SavedDay&) const = default;
};

// Which intervals to read back: days from..to (YYYY-MM-DD, either empty for no bound), of the codes
// (none for all).
struct ArchiveSelection {
    std::string from;
    std::string to;
    std::vector<std::string> codes;
};

// A database of every location-day saved: the locations, the days (whole or part, when saved) and the
// intervals. Used from one thread at a time. Each call that fails returns the reason.
class CountArchive {
public:
    virtual ~CountArchive() = default;
    // The database as a person knows it: the file, or the server without its password.
    virtual std::string name() const = 0;
    // Reaches the database and makes the schema where it is missing; fails where a schema that is not
    // this program's stands.
    virtual std::optional<std::string> open() = 0;
    // Reaches the database and looks at it, making and writing nothing: fails where open would; state
    // says what a run finds (the days it holds, or that it makes the schema).
    virtual std::optional<std::string> check(std::string& state) = 0;
    // Replaces the rows of each day's location-day in one transaction, so that a day saved again is
    // never counted twice; the days share it. savedAt stamps the days.
    virtual std::optional<std::string> replaceDays(const std::vector<ArchiveDay>& days, std::int64_t savedAt) = 0;
    // Stamps days the archive holds as saved again at savedAt, their rows as they are: a file saved again
    // with the same bytes.
    virtual std::optional<std::string> markSaved(const std::string& code, const std::vector<std::string>& days,
                                                 std::int64_t savedAt) = 0;
    // What the archive holds of each day of the location, by day.
    virtual std::optional<std::string> savedDays(const std::string& code, std::map<std::string, SavedDay>& saved) = 0;
    // Hands each day of the selection to take, by code and oldest first within a code, with its location.
    virtual std::optional<std::string> readDays(const ArchiveSelection& selection,
                                                const std::function<void(const ArchiveDay&)>& take) = 0;
};

}  // namespace tellaris
