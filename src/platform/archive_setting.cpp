/*
 * Sorts an archive setting into none, SQLite file, PostgreSQL URL or unknown. Comparisons use a
 * lower-case copy, while the result keeps the value's own case, as paths and passwords may depend
 * on it.
 */
#include "platform/archive_setting.h"

#include <algorithm>
#include <cctype>

namespace tellaris {

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool EndsWith(const std::string& text, const std::string& end) {
    // The size test comes first, as the subtraction would wrap for a shorter text.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

ArchiveSetting ReadArchiveSetting(const std::string& value, const std::string& programFolder) {
    const std::string lower = Lower(value);
    if (value.empty()) return {};
    if (lower == "sqlite") return {ArchiveSetting::Kind::Sqlite, programFolder + DefaultArchiveFile};
    // Tested ahead of the suffix, so a URL that ends in ".sqlite" still counts as a server.
    if (lower.rfind("postgresql://", 0) == 0 || lower.rfind("postgres://", 0) == 0)
        return {ArchiveSetting::Kind::Postgres, value};
    if (EndsWith(lower, ".sqlite"))
        return {ArchiveSetting::Kind::Sqlite, value.front() == '/' ? value : programFolder + value};
    return {ArchiveSetting::Kind::Unknown, value};
}

}  // namespace tellaris
