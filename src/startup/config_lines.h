#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tellaris {

// The most a settings file or a location book is read up to: far beyond every key of the most locations.
constexpr std::size_t SettingsFileLimit = std::size_t{1} << 20;
constexpr std::size_t BookFileLimit = std::size_t{16} << 20;

// A key=value line split by the rule both files share: the value ends at the first "{" (a comment).
struct KeyValueLine {
    enum class Shape { Ok, NoEquals, CommentBeforeEquals };
    Shape shape = Shape::Ok;
    std::string key;    // blanks removed at both ends, case as written
    std::string value;  // blanks removed at both ends, case as written
};

// The line has its tabs removed already.
KeyValueLine SplitKeyValue(const std::string& line);

// One line of Tellaris.ini as its reader sees it.
struct SettingsFileLine {
    enum class Kind {
        Blank,                // empty or only spaces: skipped wherever it stands
        Marker,               // the first line not skipped, holding TELLARIS
        NotMarker,            // the first line not skipped, without TELLARIS
        Section,              // holds both a "[" and a "]"
        Setting,              // KEY=value
        NoEquals,             // a setting line without "="
        CommentBeforeEquals,  // a setting line with a "{" before its "="
    };
    Kind kind = Kind::Blank;
    std::size_t number = 0;  // 1-based
    std::string text;        // the line with its tabs removed, case as written
    std::string key;         // upper case
    std::string value;       // case as written
};

std::vector<SettingsFileLine> SettingsFileLines(const std::string& bytes);

// One line of Orvelle.ini as its reader sees it.
struct BookFileLine {
    enum class Kind {
        Marker,     // line 1, holding BREVANT
        NotMarker,  // line 1 without it
        Empty,
        Location,             // a section line holding [LOCATION]: a new location begins
        Section,              // any other line with a "[" or a "]"
        Key,                  // KEY=value
        NoEquals,             // a key line without "=": ignored
        CommentBeforeEquals,  // a key line with a "{" before its "="
    };
    Kind kind = Kind::Empty;
    std::size_t number = 0;  // 1-based
    std::string text;        // as written; for key lines with the tabs removed
    std::string key;         // upper case
    std::string value;       // case as written
};

std::vector<BookFileLine> BookFileLines(const std::string& bytes);

// The nearest whole number of a value (an exact half to the even one) when it lies in lowest..highest.
std::optional<long long> WholeNumberIn(const std::string& value, long long lowest, long long highest);

}  // namespace tellaris
