#pragma once

#include <string>

namespace tellaris {

// What an ARCHIVE setting names.
struct ArchiveSetting {
    enum class Kind { None, Sqlite, Postgres, Unknown };
    Kind kind = Kind::None;
    // The SQLite file (a relative one taken in the program folder), or the server's URL.
    std::string where;
};

// The SQLite file of the setting "sqlite", in the program folder.
inline constexpr const char* DefaultArchiveFile = "Tellaris.sqlite";

// Reads an ARCHIVE value: empty for none, "sqlite" (any case) for DefaultArchiveFile, a path ending in
// ".sqlite", or a postgresql:// (or postgres://) URL; anything else is Unknown. programFolder ends in '/'.
ArchiveSetting ReadArchiveSetting(const std::string& value, const std::string& programFolder);

}  // namespace tellaris
