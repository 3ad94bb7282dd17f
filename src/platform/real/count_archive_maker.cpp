/*
 * Turns an ARCHIVE setting into a SQLite or PostgreSQL archive object, or null for none; only the
 * PostgreSQL one is given the time-out read from the environment.
 */
#include "platform/real/count_archive_maker.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/archive_setting.h"
#include "platform/postgres/postgres_count_archive.h"
#include "platform/sqlite/sqlite_count_archive.h"

namespace tellaris {

int ArchiveTimeOutSeconds() {
    const char* text = std::getenv(ArchiveTimeOutVariable);
    if (!text) return 30;
    char* end = nullptr;
    const long seconds = std::strtol(text, &end, 10);
    // Empty text fails on *text and trailing characters on *end, so "45" gives 45, while "45s",
    // "0" and "3601" give 30.
    return *text && !*end && seconds >= 1 && seconds <= 3600 ? static_cast<int>(seconds) : 30;
}

std::unique_ptr<CountArchive> MakeCountArchive(const std::string& setting, const std::string& programFolder) {
    const ArchiveSetting archive = ReadArchiveSetting(setting, programFolder);
    switch (archive.kind) {
        case ArchiveSetting::Kind::None: return nullptr;
        case ArchiveSetting::Kind::Sqlite: return std::make_unique<SqliteCountArchive>(archive.where);
        case ArchiveSetting::Kind::Postgres:
            return std::make_unique<PostgresCountArchive>(archive.where, ArchiveTimeOutSeconds());
        case ArchiveSetting::Kind::Unknown: break;
    }
    // Reached only for an unknown kind; the password is cut out because the message repeats the
    // setting.
    throw std::runtime_error("ARCHIVE " + UrlWithoutPassword(setting) +
                             " names no archive: give sqlite, a .sqlite file or a postgresql:// URL");
}

}  // namespace tellaris
