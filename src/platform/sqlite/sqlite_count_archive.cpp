/*
 * Keeps counts per location and day in one SQLite file, behind a single connection that the first
 * method needing it opens and the destructor closes. The helpers throw on a database error, and
 * Reported turns that into the text the public methods return, so no value means success. Writes
 * go through InTransaction, in the order the foreign keys ask for: location, day, then intervals.
 * Reading runs over one ordered query and hands on a day whenever the key changes. The check of
 * the file works apart from this, on a short read-only connection of its own.
 */
#include "platform/sqlite/sqlite_count_archive.h"

#include <sqlite3.h>

#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "core/text.h"
#include "core/zone_clock.h"
#include "platform/archive_sql.h"

namespace tellaris {

namespace {

// Run only on a file without tables. A channel that a location lacks is NULL in its three columns,
// and a missing count is NULL, not 0.
constexpr const char* Schema = R"sql(
CREATE TABLE archive_schema (program TEXT NOT NULL, version INTEGER NOT NULL);
CREATE TABLE locations (
  code TEXT PRIMARY KEY, name TEXT NOT NULL, place TEXT NOT NULL,
  channel1 TEXT, channel1_direction1 TEXT, channel1_direction2 TEXT,
  channel2 TEXT, channel2_direction1 TEXT, channel2_direction2 TEXT,
  channel3 TEXT, channel3_direction1 TEXT, channel3_direction2 TEXT,
  channel4 TEXT, channel4_direction1 TEXT, channel4_direction2 TEXT);
CREATE TABLE days (
  location TEXT NOT NULL REFERENCES locations (code), day TEXT NOT NULL, whole INTEGER NOT NULL,
  saved TEXT NOT NULL, source_file TEXT NOT NULL, digest TEXT NOT NULL, PRIMARY KEY (location, day));
CREATE TABLE intervals (
  location TEXT NOT NULL, day TEXT NOT NULL, interval_start TEXT NOT NULL, interval_end TEXT NOT NULL,
  count1 INTEGER, count2 INTEGER, count3 INTEGER, count4 INTEGER, source_file TEXT NOT NULL,
  FOREIGN KEY (location, day) REFERENCES days (location, day));
CREATE INDEX intervals_by_location_and_time ON intervals (location, interval_start);
)sql";

// A prepared statement, finalized however the scope ends; every value is bound, never written into the text.
class Statement {
public:
    // When preparing fails the destructor does not run, but SQLite then leaves stmt_ null, so
    // nothing is left to finalize.
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // SQLite copies the value here, so a temporary may be passed. Parameters count from 1, and
    // returning the statement lets the binds be chained.
    Statement& text(int at, const std::string& value) {
        check(sqlite3_bind_text(stmt_, at, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT));
        return *this;
    }
    // Bound without a copy: the bytes must stay until the statement has run.
    Statement& kept(int at, std::string_view value) {
        check(sqlite3_bind_text(stmt_, at, value.data(), static_cast<int>(value.size()), SQLITE_STATIC));
        return *this;
    }
    Statement& null(int at) {
        check(sqlite3_bind_null(stmt_, at));
        return *this;
    }
    // An empty value is bound as NULL, which keeps an absent count apart from a count of 0.
    Statement& number(int at, std::optional<std::int64_t> value) {
        check(value ? sqlite3_bind_int64(stmt_, at, *value) : sqlite3_bind_null(stmt_, at));
        return *this;
    }
    // True while a row stands.
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
        return false;
    }
    // Runs it to its end and resets it, also when it fails, ready to be bound again.
    void run() {
        // One step is enough for statements that return no rows. The reset keeps the bound values,
        // so a caller in a loop binds again only what changes.
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
            sqlite3_reset(stmt_);
            return;
        }
        // Copied before the reset, because the connection's message lasts only until a later call
        // on it.
        const std::string error = sqlite3_errmsg(db_);
        sqlite3_reset(stmt_);
        throw std::runtime_error(error);
    }
    std::string column(int at) const {
        // Columns count from 0, unlike parameters. The text is fetched before its length, so that
        // the length is that of the converted text; NULL gives an empty string.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, at));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, at))) : std::string();
    }
    std::optional<std::string> maybeColumn(int at) const {
        // The type is asked before the value is read, since reading may convert the value and
        // leave its type undefined.
        if (sqlite3_column_type(stmt_, at) == SQLITE_NULL) return std::nullopt;
        return column(at);
    }
    std::optional<std::int64_t> numberColumn(int at) const {
        if (sqlite3_column_type(stmt_, at) == SQLITE_NULL) return std::nullopt;
        return sqlite3_column_int64(stmt_, at);
    }

private:
    void check(int rc) const {
        if (rc != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

void Exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // The message belongs to SQLite, so it is copied and then released with sqlite3_free
        // before the throw.
        const std::string text = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw std::runtime_error(text);
    }
}

// Runs body in one transaction: all of it or, on a failure, nothing.
template <typename Body>
void InTransaction(sqlite3* db, Body body) {
    // Takes the write lock at once, so that waiting for another writer happens here and not
    // halfway through body. Transactions do not nest: body must not begin one.
    Exec(db, "BEGIN IMMEDIATE");
    try {
        body();
        Exec(db, "COMMIT");
    } catch (...) {
        // Called directly and its result ignored: SQLite may have rolled back by itself already,
        // and a throw here would hide the first error.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// Catches std::exception alone; anything else thrown by body passes through to the caller.
template <typename Body>
std::optional<std::string> Reported(Body body) {
    try {
        body();
        return std::nullopt;
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
}

int TableCount(sqlite3* db) {
    Statement count(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table'");
    // A count gives one row even for an empty file, so the value read next is there.
    count.step();
    return static_cast<int>(*count.numberColumn(0));
}

// Throws unless the schema is ours, of this version.
void CheckSchema(sqlite3* db) {
    // Looked up by name first, because a query on archive_schema would not even prepare where the
    // table is missing, and the message would be SQLite's own.
    Statement marker(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'archive_schema'");
    marker.step();
    if (marker.numberColumn(0) != 1) throw std::runtime_error("it holds tables that are not this program's archive");
    Statement ours(db, "SELECT version FROM archive_schema WHERE program = 'tellaris'");
    if (!ours.step()) throw std::runtime_error("it holds tables that are not this program's archive");
    // Older and newer versions are refused alike; nothing is converted.
    if (ours.numberColumn(0) != ArchiveSchemaVersion)
        throw std::runtime_error("its schema is version " + ours.column(0) + ", not " +
                                 std::to_string(ArchiveSchemaVersion));
}

}  // namespace

// Kept between calls, so that later batches need not prepare the SQL again. An existing day is
// updated in place, not deleted and inserted, as its row is what intervals refer to.
struct SqliteCountArchive::Replacing {
    explicit Replacing(sqlite3* db)
        : location(db, ("INSERT INTO locations VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)" +
                        LocationUpdateOnConflict)
                           .c_str()),
          // A day's intervals all start on its date, so the index of the time range finds them.
          clear(db,
                "DELETE FROM intervals WHERE location = ?1 AND interval_start >= ?2 "
                "AND interval_start < date(?2, '+1 day')"),
          day(db,
              "INSERT INTO days VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (location, day) DO UPDATE SET "
              "whole = excluded.whole, saved = excluded.saved, source_file = excluded.source_file, "
              "digest = excluded.digest"),
          interval(db, "INSERT INTO intervals VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)") {}

    Statement location, clear, day, interval;
};

SqliteCountArchive::SqliteCountArchive(std::string path) : path_(std::move(path)) {}

SqliteCountArchive::~SqliteCountArchive() {
    replacing_.reset();  // a connection with statements left would not close
    // Closing a null connection does nothing, which covers an archive that was not opened.
    sqlite3_close(db_);
}

std::optional<std::string> SqliteCountArchive::open() {
    if (db_) return std::nullopt;
    // Counting the library's memory would take a lock at every allocation; it is off before the first
    // use of the library, and refused harmlessly after it.
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    // The connection is held in a local until the schema is proved, so a failed open leaves db_
    // null and the next call starts afresh. Opened without SQLite's mutex, it must not be used by
    // two threads at once.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle, which carries the message and has to be
        // closed.
        const std::string error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return error;
    }
    const auto error = Reported([&] {
        // Another program reading the file holds it for a moment at most.
        sqlite3_busy_timeout(db, 10000);
        // The DF files stay the record of truth: a day lost to a power cut is written again by the next run.
        // A night's pages go into the log of 64 MB before they go into the file, so an index page that many
        // days change is written there once, not once per 4 MB.
        Exec(db,
             "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA wal_autocheckpoint = 16384; "
             "PRAGMA foreign_keys = ON");
        InTransaction(db, [&] {
            if (TableCount(db) == 0) {
                Exec(db, Schema);
                // Written in the same transaction as the tables, so a file cannot keep the tables
                // without the mark, which CheckSchema would refuse.
                Statement mark(db, "INSERT INTO archive_schema (program, version) VALUES ('tellaris', ?)");
                mark.number(1, ArchiveSchemaVersion).run();
                return;
            }
            CheckSchema(db);
        });
    });
    if (error) {
        sqlite3_close(db);
        return error;
    }
    db_ = db;
    return std::nullopt;
}

// Makes and changes no archive; state is set only where the file, or the place for it, is found
// usable.
std::optional<std::string> SqliteCountArchive::check(std::string& state) {
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) {
        const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
        if (!std::filesystem::is_directory(folder, ec)) return "its folder " + folder.string() + " is not there";
        if (access(folder.c_str(), W_OK) != 0) return "its folder " + folder.string() + " cannot be written";
        state = "the first run makes it";
        return std::nullopt;
    }
    sqlite3* db = nullptr;
    // Opening alone hardly reads the file. One that is no database shows itself at the first
    // query, in TableCount, and Reported returns that error.
    const int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    const auto error =
        rc != SQLITE_OK ? std::optional<std::string>(db ? sqlite3_errmsg(db) : "out of memory") : Reported([&] {
            if (TableCount(db) == 0) {
                state = "it is empty: the first run makes the schema";
                return;
            }
            CheckSchema(db);
            Statement days(db, "SELECT count(*) FROM days");
            days.step();
            state = "it holds " + Plural(static_cast<std::size_t>(*days.numberColumn(0)), "location-day");
        });
    // The statements ended with the lambda, so nothing keeps the connection from closing.
    sqlite3_close(db);
    return error;
}

// The whole batch is one transaction: an error at the last day also undoes the days before it.
std::optional<std::string> SqliteCountArchive::replaceDays(const std::vector<ArchiveDay>& days, std::int64_t savedAt) {
    if (const auto error = open()) return error;
    return Reported([&] {
        // Prepared only after open, since preparing needs the tables to exist.
        if (!replacing_) replacing_ = std::make_unique<Replacing>(db_);
        // The statements still point at strings of the last call when this one begins. That holds
        // only because every parameter is bound again before its statement runs; a new parameter
        // must keep to this.
        Replacing& r = *replacing_;
        InTransaction(db_, [&] {
            const std::string saved = IsoWithOffset(savedAt);
            const ArchiveLocation* written = nullptr;
            // Outside the loops, because they are bound without a copy and must outlive each run.
            char start[IsoWithOffsetSize], end[IsoWithOffsetSize];
            for (const ArchiveDay& d : days) {
                // Compared by value with the header last written, so a changed name or channel
                // within one location is written again.
                const ArchiveLocation& loc = d.location;
                // The days of a batch are mostly one location's, under the same header.
                if (!written || *written != loc) {
                    r.location.kept(1, loc.code).kept(2, loc.name).kept(3, loc.place);
                    for (int c = 0; c < 4; ++c) {
                        const auto& channel = loc.channels[static_cast<std::size_t>(c)];
                        if (channel) {
                            // Channel c takes parameters 4 + 3c to 6 + 3c: the first 4 to 6, the
                            // last 13 to 15.
                            r.location.kept(4 + 3 * c, channel->name)
                                .kept(5 + 3 * c, channel->firstDirection)
                                .kept(6 + 3 * c, channel->secondDirection);
                        } else {
                            // Bound explicitly, or the channel of the location written before
                            // would stay in the statement and be stored here.
                            r.location.null(4 + 3 * c).null(5 + 3 * c).null(6 + 3 * c);
                        }
                    }
                    r.location.run();
                    written = &loc;
                }
                // Removes the day's old intervals, so that fewer new ones leave no remnants. For
                // 2024-02-29 the range runs from that text up to, but without, 2024-03-01. A day
                // that comes without intervals keeps its row in days and has none in intervals.
                r.clear.kept(1, loc.code).kept(2, d.day).run();
                r.day.kept(1, loc.code)
                    .kept(2, d.day)
                    .number(3, d.whole ? 1 : 0)
                    .kept(4, saved)
                    .kept(5, d.sourceFile)
                    .kept(6, d.digest)
                    .run();
                // These three are the same for the whole day and survive each reset; the loop
                // binds only parameters 3 to 8.
                r.interval.kept(1, loc.code).kept(2, d.day).kept(9, d.sourceFile);
                for (const ArchiveInterval& i : d.intervals) {
                    WriteIsoWithOffset(i.start, start);
                    WriteIsoWithOffset(i.end, end);
                    // The whole array is bound, its length taken from sizeof, not from a
                    // terminator.
                    r.interval.kept(3, {start, sizeof start}).kept(4, {end, sizeof end});
                    for (int c = 0; c < 4; ++c) r.interval.number(5 + c, i.counts[static_cast<std::size_t>(c)]);
                    r.interval.run();
                }
            }
        });
    });
}

// Changes the time of saving alone, leaving counts and digest. A day the archive does not hold
// matches no row and is no error.
std::optional<std::string> SqliteCountArchive::markSaved(const std::string& code, const std::vector<std::string>& days,
                                                         std::int64_t savedAt) {
    if (const auto error = open()) return error;
    return Reported([&] {
        InTransaction(db_, [&] {
            Statement mark(db_, "UPDATE days SET saved = ? WHERE location = ? AND day = ?");
            const std::string saved = IsoWithOffset(savedAt);
            for (const std::string& day : days) mark.text(1, saved).text(2, code).text(3, day).run();
        });
    });
}

// Adds to the caller's map without clearing it; a day already there is overwritten. After an error
// the map may hold some of the days.
std::optional<std::string> SqliteCountArchive::savedDays(const std::string& code,
                                                         std::map<std::string, SavedDay>& saved) {
    if (const auto error = open()) return error;
    return Reported([&] {
        // Gives Unix seconds with the stored offset taken into account. A time SQLite cannot read
        // becomes NULL, and then 0 in the map.
        Statement days(db_, "SELECT day, CAST(strftime('%s', saved) AS INTEGER), digest FROM days WHERE location = ?");
        days.text(1, code);
        while (days.step()) saved[days.column(0)] = {days.numberColumn(1).value_or(0), days.column(2)};
    });
}

// Holds one day in memory at a time. An exception from take ends the reading and, if it is a
// std::exception, comes back as the error.
std::optional<std::string> SqliteCountArchive::readDays(const ArchiveSelection& selection,
                                                        const std::function<void(const ArchiveDay&)>& take) {
    if (const auto error = open()) return error;
    return Reported([&] {
        // The codes as one JSON array, bound as a value: as many as asked, never written into the text.
        std::string codes = "[";
        // Codes 12 and 34 become ["12","34"]. With no codes the text stays [], which the query
        // takes as every location.
        for (const std::string& code : selection.codes) {
            if (codes.size() > 1) codes += ',';
            codes += '"';
            for (const char c : code) {
                if (c == '"' || c == '\\') codes += '\\';
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    codes += escaped;
                    continue;
                }
                codes += c;
            }
            codes += '"';
        }
        codes += ']';
        // Both day bounds are inclusive, and an empty one is no bound. The loop below relies on
        // the order, which keeps the rows of a day together; rowid settles equal starts. A day
        // without intervals yields no row.
        Statement rows(db_,
                       "SELECT d.location, d.day, d.whole, d.source_file, l.name, l.place, "
                       "l.channel1, l.channel1_direction1, l.channel1_direction2, "
                       "l.channel2, l.channel2_direction1, l.channel2_direction2, "
                       "l.channel3, l.channel3_direction1, l.channel3_direction2, "
                       "l.channel4, l.channel4_direction1, l.channel4_direction2, "
                       "CAST(strftime('%s', i.interval_start) AS INTEGER), "
                       "CAST(strftime('%s', i.interval_end) AS INTEGER), i.count1, i.count2, i.count3, i.count4 "
                       "FROM days d JOIN locations l ON l.code = d.location "
                       "JOIN intervals i ON i.location = d.location AND i.day = d.day "
                       "WHERE (?1 = '' OR d.day >= ?1) AND (?2 = '' OR d.day <= ?2) "
                       "AND (?3 = '[]' OR d.location IN (SELECT value FROM json_each(?3))) "
                       "ORDER BY d.location, d.day, i.interval_start, i.rowid");
        rows.text(1, selection.from).text(2, selection.to).text(3, codes);
        ArchiveDay day;
        // Skips the empty day standing before the first row. Resetting all of day also clears its
        // channels, which the loop sets only where one is present.
        auto flush = [&] {
            if (!day.intervals.empty()) take(day);
            day = {};
        };
        // Columns 0 to 5 describe the day and location, 6 to 17 the channels, 18 and 19 the times,
        // 20 to 23 the counts. The digest is not selected, so take does not get it.
        while (rows.step()) {
            if (rows.column(0) != day.location.code || rows.column(1) != day.day) {
                flush();
                day.location.code = rows.column(0);
                day.day = rows.column(1);
                day.whole = rows.numberColumn(2) == 1;
                day.sourceFile = rows.column(3);
                day.location.name = rows.column(4);
                day.location.place = rows.column(5);
                for (int c = 0; c < 4; ++c) {
                    const auto name = rows.maybeColumn(6 + 3 * c);
                    if (name)
                        day.location.channels[static_cast<std::size_t>(c)] =
                            ArchiveChannel{*name, rows.column(7 + 3 * c), rows.column(8 + 3 * c)};
                }
            }
            ArchiveInterval interval;
            interval.start = rows.numberColumn(18).value_or(0);
            interval.end = rows.numberColumn(19).value_or(0);
            for (int c = 0; c < 4; ++c) interval.counts[static_cast<std::size_t>(c)] = rows.numberColumn(20 + c);
            day.intervals.push_back(interval);
        }
        // No change of key follows the last day, so it is handed on here; without rows, take is
        // not called.
        flush();
    });
}

}  // namespace tellaris
