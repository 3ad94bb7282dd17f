#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/open_file_room.h"
#include "startup/location.h"
#include "startup/settings.h"

namespace tellaris {

// One thing wrong in Tellaris.ini or Orvelle.ini.
struct ConfigProblem {
    std::string file;      // "Tellaris.ini" or "Orvelle.ini"
    std::size_t line = 0;  // 1-based; 0 when the problem has no line of its own
    int location = 0;      // the location of the book it belongs to; 0 for none
    std::string locationName;
    std::string key;    // empty when the problem is about a whole line
    std::string value;  // the value, or the whole line when there is no key
    std::string text;

    // "Orvelle.ini line 12, location 2 (Hall [007]): PORTNUMBER=abc: <text>"
    std::string message() const;
};

// A location as the check read it, with where it and each of its keys stand in the book.
struct CheckedLocation {
    Location location;
    std::size_t line = 0;                         // its [LOCATION] line
    std::map<std::string, std::size_t> keyLines;  // the line that last set each key
};

struct ConfigurationCheck {
    Settings settings;  // as a run reads them, the readers' value rules applied
    std::vector<CheckedLocation> locations;
    std::vector<ConfigProblem> problems;  // in the order of the files and their lines
};

// Reads Tellaris.ini and Orvelle.ini in programFolder as a run does, but goes on past every fault and
// lists them all: lines a run stops at or ignores, unknown keys (with the nearest known key), values that
// do not convert, locations a run cannot call, duplicate location codes, data and backup folders that
// cannot be made or written, and mail a location asks for without the settings it needs.
// Folders are only looked at, never made.
// With the room for open files known, a MAXCONNECTIONS it cannot serve is named, with what a run takes.
ConfigurationCheck CheckConfiguration(FileSystem& files, const std::string& programFolder,
                                      const OpenFileRoom& room = {});

// The known key nearest to key by edit distance (the first of equals in the order given).
std::string NearestKey(const std::string& key, const std::vector<std::string>& known);

}  // namespace tellaris
