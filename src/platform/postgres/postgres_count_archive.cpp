/*
 * Keeps days of counts in a Postgres database through libpq's non-blocking calls, so that every
 * wait for the server has a deadline. The public calls first get a connection from open, which
 * checks or makes the schema, and then run their statements on a Session inside Guarded. Session
 * reports failures by exceptions, and Guarded turns them into returned texts and decides what
 * becomes of the connection: kept after a refused statement, closed after a break, closed for good
 * after a time-out. Days are written in one transaction, their intervals by a binary COPY, and
 * read back row by row.
 */
#include "platform/postgres/postgres_count_archive.h"

#include <libpq-fe.h>
#include <poll.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <functional>
#include <map>
#include <stdexcept>
#include <utility>

#include "core/text.h"
#include "core/zone_clock.h"
#include "platform/archive_sql.h"

namespace tellaris {

namespace {

// The order of the columns counts: replaceDays fills locations and days by position, without
// naming their columns. Intervals have no key of their own, so nothing here stops a second copy of
// the same rows; replaceDays deletes a day's old ones before it writes the new.
constexpr const char* Schema = R"sql(
CREATE TABLE archive_schema (program text NOT NULL, version integer NOT NULL);
CREATE TABLE locations (
  code text PRIMARY KEY, name text NOT NULL, place text NOT NULL,
  channel1 text, channel1_direction1 text, channel1_direction2 text,
  channel2 text, channel2_direction1 text, channel2_direction2 text,
  channel3 text, channel3_direction1 text, channel3_direction2 text,
  channel4 text, channel4_direction1 text, channel4_direction2 text);
CREATE TABLE days (
  location text NOT NULL REFERENCES locations (code), day date NOT NULL, whole boolean NOT NULL,
  saved timestamptz NOT NULL, source_file text NOT NULL, digest text NOT NULL, PRIMARY KEY (location, day));
CREATE TABLE intervals (
  location text NOT NULL, day date NOT NULL, interval_start timestamptz NOT NULL, interval_end timestamptz NOT NULL,
  count1 bigint, count2 bigint, count3 bigint, count4 bigint, source_file text NOT NULL,
  FOREIGN KEY (location, day) REFERENCES days (location, day));
CREATE INDEX intervals_by_location_and_time ON intervals (location, interval_start);
CREATE INDEX intervals_by_day ON intervals (location, day);
)sql";

using Clock = std::chrono::steady_clock;

// Kept apart from Broken because its effect lasts: after a time-out the archive is not tried again
// by this object, so that a silent server costs one wait and not one for each call.
struct TimedOut : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// The connection is gone; the next call makes a new one.
struct Broken : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// libpq ends its messages with a newline, which would break the line the text is put into.
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

std::string ErrorOf(PGconn* conn) {
    std::string text = Trimmed(PQerrorMessage(conn));
    return text.empty() ? "the server closed the connection" : text;
}

void WaitFor(PGconn* conn, bool write, Clock::time_point deadline, int seconds) {
    pollfd fd{PQsocket(conn), static_cast<short>(write ? POLLOUT : POLLIN), 0};
    if (fd.fd < 0) throw Broken(ErrorOf(conn));
    for (;;) {
        // The deadline is a fixed moment, so a wait that a signal interrupts goes on with the time
        // left and does not start anew. Less than a whole millisecond left counts as none.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) throw TimedOut("the server did not answer within " + std::to_string(seconds) + " s");
        const int ready = poll(&fd, 1, static_cast<int>(left));
        // An error or hang-up on the socket also makes it ready; the libpq call that follows the
        // wait then reports it.
        if (ready > 0) return;
        if (ready < 0 && errno != EINTR) throw Broken("waiting for the server failed");
    }
}

// A statement's parameters as texts, nothing for NULL; every value is bound, never written into the SQL.
using Params = std::vector<std::optional<std::string>>;

// Runs statements on a connection it borrows and does not close. Each statement must be answered
// to its end before the next is sent, which finish sees to. The time-out counts anew for each
// statement and each piece of COPY data, not for a whole transaction.
class Session {
public:
    Session(PGconn* conn, int seconds) : conn_(conn), seconds_(seconds) {}

    // Runs sql, with each row handed to onRow where given (one row at a time); throws on a failure.
    void exec(const char* sql, const Params& params = {}, const std::function<void(PGresult*)>& onRow = {}) {
        std::vector<const char*> values;
        // The pointers borrow the texts of params, which must outlive the sending call; a null
        // pointer is how libpq takes NULL.
        for (const auto& p : params) values.push_back(p ? p->c_str() : nullptr);
        // Only the plain form takes several statements in one text, which Schema needs; the form
        // with parameters allows a single one.
        const bool sent = params.empty() && !onRow ? PQsendQuery(conn_, sql)
                                                   : PQsendQueryParams(conn_, sql, static_cast<int>(values.size()),
                                                                       nullptr, values.data(), nullptr, nullptr, 0);
        if (!sent) throw Broken(ErrorOf(conn_));
        // libpq accepts this mode only straight after sending and before the first result is
        // taken. Without it the whole answer would be gathered in memory before the first row is
        // handed on.
        if (onRow) PQsetSingleRowMode(conn_);
        // One deadline covers the sending and all rows, so the time onRow takes counts against it
        // too.
        const auto deadline = Clock::now() + std::chrono::seconds(seconds_);
        flush(deadline);
        finish(deadline, onRow);
    }

    // Starts sql, a COPY ... FROM STDIN; putCopy then sends its data and endCopy ends it.
    void beginCopy(const char* sql) {
        if (!PQsendQuery(conn_, sql)) throw Broken(ErrorOf(conn_));
        const auto deadline = Clock::now() + std::chrono::seconds(seconds_);
        flush(deadline);
        waitForResult(deadline);
        // Only one result is taken here: while a COPY waits for data, libpq would give the same
        // COPY_IN result again and again, so reading on to the end would never finish.
        PGresult* result = PQgetResult(conn_);
        const bool started = PQresultStatus(result) == PGRES_COPY_IN;
        const std::string error = started ? "" : Trimmed(PQresultErrorMessage(result));
        PQclear(result);
        if (started) return;
        // The refused statement's remaining results are taken first, so that the connection can
        // accept another statement, such as the ROLLBACK of inTransaction.
        finish(deadline);
        throw std::runtime_error(error);
    }

    // Each part of the data must be taken within the time-out: a server that stops reading stalls it.
    void putCopy(const std::string& data) {
        const auto deadline = Clock::now() + std::chrono::seconds(seconds_);
        while (queued(PQputCopyData(conn_, data.data(), static_cast<int>(data.size())), deadline)) {}
        flush(deadline);
    }

    // Ends the data and waits for the server's verdict on the rows, its error thrown.
    void endCopy() {
        const auto deadline = Clock::now() + std::chrono::seconds(seconds_);
        // The null message ends the data normally; a text there would make the server fail the
        // COPY.
        while (queued(PQputCopyEnd(conn_, nullptr), deadline)) {}
        flush(deadline);
        finish(deadline);
    }

    // The first column of the first row of sql, empty when it gives none.
    std::optional<std::string> value(const char* sql, const Params& params = {}) {
        std::optional<std::string> first;
        exec(sql, params, [&](PGresult* row) {
            // A NULL gives an empty text and no row gives nothing, so a caller can tell the two
            // apart. Later rows are read but dropped.
            if (!first) first = PQgetisnull(row, 0, 0) ? std::string() : std::string(PQgetvalue(row, 0, 0));
        });
        return first;
    }

    // Commits what body did, or passes on its exception. A failed COMMIT is handled like a failure
    // in body.
    template <typename Body>
    void inTransaction(Body body) {
        exec("BEGIN");
        try {
            body();
            exec("COMMIT");
        } catch (const std::runtime_error& e) {
            // After a time-out or a break no ROLLBACK is sent, as it could only wait or fail
            // again; the callers close the connection, and the server then drops the open
            // transaction. An error of the ROLLBACK itself is swallowed so that the first cause is
            // the one reported.
            if (!dynamic_cast<const TimedOut*>(&e) && !dynamic_cast<const Broken*>(&e)) {
                try {
                    exec("ROLLBACK");
                } catch (...) {}
            }
            throw;
        }
    }

private:
    // Whether libpq could not queue the data yet (its buffer full): then it waits to send, to try again.
    bool queued(int put, Clock::time_point deadline) {
        // libpq gives 1 for queued, 0 for a full buffer and -1 for an error. After a 0 nothing of
        // the data was taken, so the caller's loop hands over the same piece again.
        if (put > 0) return false;
        if (put < 0) throw Broken(ErrorOf(conn_));
        WaitFor(conn_, true, deadline, seconds_);
        if (!PQconsumeInput(conn_) || PQflush(conn_) < 0) throw Broken(ErrorOf(conn_));
        return true;
    }

    // Sends all that libpq still holds. What the server sends meanwhile is read in between, since
    // a server stuck on its own output may stop reading ours.
    void flush(Clock::time_point deadline) {
        for (;;) {
            const int flushed = PQflush(conn_);
            if (flushed == 0) return;
            if (flushed < 0) throw Broken(ErrorOf(conn_));
            WaitFor(conn_, true, deadline, seconds_);
            if (!PQconsumeInput(conn_)) throw Broken(ErrorOf(conn_));
        }
    }

    void waitForResult(Clock::time_point deadline) {
        // PQgetResult blocks without a time limit while the connection is busy, so it is called
        // only after this loop.
        while (PQisBusy(conn_)) {
            WaitFor(conn_, false, deadline, seconds_);
            if (!PQconsumeInput(conn_)) throw Broken(ErrorOf(conn_));
        }
    }

    // Takes every result of the statement sent, each row to onRow where given; throws its first error.
    void finish(Clock::time_point deadline, const std::function<void(PGresult*)>& onRow = {}) {
        std::string error;
        for (;;) {
            waitForResult(deadline);
            PGresult* result = PQgetResult(conn_);
            // Results are taken until libpq gives none, also after an error: it accepts no new
            // statement before that.
            if (!result) break;
            const ExecStatusType status = PQresultStatus(result);
            if (status == PGRES_SINGLE_TUPLE && onRow && error.empty()) {
                try {
                    onRow(result);
                } catch (const std::exception& e) {
                    // An exception of onRow must not leave the loop, or the result would leak and
                    // the rest of the answer stay unread. It is kept as the statement's error, and
                    // the rows after it are skipped.
                    error = e.what();
                }
            } else if (status == PGRES_FATAL_ERROR || status == PGRES_BAD_RESPONSE || status == PGRES_NONFATAL_ERROR) {
                if (error.empty()) error = PQresultErrorMessage(result);
            }
            PQclear(result);
        }
        // A lost connection outranks the statement's error, so that Guarded closes it and the next
        // call connects again.
        if (PQstatus(conn_) != CONNECTION_OK) throw Broken(ErrorOf(conn_));
        if (!error.empty()) throw std::runtime_error(Trimmed(error));
    }

    PGconn* conn_;
    int seconds_;
};

// A Postgres array literal of texts; each element quoted, its quotes and backslashes escaped.
std::string ArrayOf(const std::vector<std::optional<std::string>>& elements) {
    // Quoting every text keeps commas, braces, empty texts and the word NULL as plain data, while
    // a missing element becomes a bare NULL. The elements a"b and nothing give {"a\"b",NULL}.
    std::string out = "{";
    for (const auto& e : elements) {
        if (out.size() > 1) out += ',';
        if (!e) {
            out += "NULL";
            continue;
        }
        out += '"';
        for (const char c : *e) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
    }
    return out + "}";
}

std::optional<std::string> Column(PGresult* row, int at) {
    // PQgetvalue gives an empty text for NULL as well, so NULL has to be asked for separately.
    if (PQgetisnull(row, 0, at)) return std::nullopt;
    return std::string(PQgetvalue(row, 0, at));
}

// The days from 2000-01-01 to a day written YYYY-MM-DD: a date as the server takes it in binary.
std::int32_t DaysSince2000(const std::string& day) {
    // Each part is parsed only if the one before it succeeded and a hyphen follows, and the last
    // must reach the end of the text. 2000-01-31 gives 30 and 1999-12-31 gives -1; 2000-02-30
    // parses but is no day of the calendar, so it throws.
    int y = 0;
    unsigned m = 0, d = 0;
    const char* end = day.data() + day.size();
    const auto year = std::from_chars(day.data(), end, y);
    const auto month = year.ec == std::errc() && year.ptr < end && *year.ptr == '-'
                           ? std::from_chars(year.ptr + 1, end, m)
                           : std::from_chars_result{end, std::errc::invalid_argument};
    const auto date = month.ec == std::errc() && month.ptr < end && *month.ptr == '-'
                          ? std::from_chars(month.ptr + 1, end, d)
                          : std::from_chars_result{end, std::errc::invalid_argument};
    const std::chrono::year_month_day ymd{std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)};
    if (date.ec != std::errc() || date.ptr != end || !ymd.ok()) throw std::runtime_error("not a day: " + day);
    return static_cast<std::int32_t>(
        (std::chrono::sys_days(ymd) - std::chrono::sys_days(std::chrono::year(2000) / 1 / 1)).count());
}

// Interval rows in COPY's binary format: no text is escaped or parsed, each value goes as its bytes.
class CopyRows {
public:
    // The length is given because the text holds zero bytes, at the first of which a plain append
    // would stop. This header opens the data once; take leaves the buffer empty, so later pieces
    // hold rows only.
    CopyRows() { data_.append("PGCOPY\n\377\r\n\0\0\0\0\0\0\0\0\0", 19); }

    // A row is its number of fields, then each field as a length in bytes and its value. The nine
    // fields must stand in the order of the COPY statement's column list: code, day, start, end,
    // four counts, file.
    void add(const std::string& code, std::int32_t day, const ArchiveInterval& interval, const std::string& file) {
        put(9, 2);
        text(code);
        put(4, 4);
        // The cast keeps the bits of a negative number, so a day before 2000 arrives as the signed
        // value the server expects.
        put(static_cast<std::uint32_t>(day), 4);
        moment(interval.start);
        moment(interval.end);
        for (const auto& count : interval.counts) {
            if (!count) {
                // The length -1 stands alone, with no value bytes after it.
                put(0xffffffffU, 4);  // NULL
                continue;
            }
            put(8, 4);
            put(static_cast<std::uint64_t>(*count), 8);
        }
        text(file);
    }
    // Asked after each row, so a piece passes this size by less than one row, and memory stays
    // small however many days are written.
    bool full() const { return data_.size() >= 256 * 1024; }
    std::string take() { return std::exchange(data_, {}); }
    std::string finish() {
        put(0xffffU, 2);  // the end of the rows
        return take();
    }

private:
    void put(std::uint64_t value, int bytes) {
        // Writes the highest byte first, the order the format asks for on any machine: put(9, 2)
        // appends the bytes 0 and 9.
        for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) data_ += static_cast<char>((value >> shift) & 0xff);
    }
    void text(const std::string& value) {
        put(value.size(), 4);
        data_ += value;
    }
    // A timestamptz: microseconds from 2000-01-01 UTC.
    void moment(std::int64_t seconds) {
        put(8, 4);
        // Takes seconds since 1970 and moves them to the server's starting point: 946684860, a
        // minute after it, becomes 60000000. Earlier moments become negative and keep their bits
        // in the cast.
        put(static_cast<std::uint64_t>((seconds - 946684800) * 1000000), 8);
    }

    std::string data_;
};

}  // namespace

PostgresCountArchive::PostgresCountArchive(std::string url, int timeOutSeconds)
    : url_(std::move(url)), timeOut_(timeOutSeconds) {}

// PQfinish does nothing when there is no connection.
PostgresCountArchive::~PostgresCountArchive() { PQfinish(conn_); }

// Cuts from the colon after the user up to the @, for showing the address: after the scheme,
// u:p@h/d becomes u@h/d. An @ behind the first slash belongs to the path and a colon behind the @
// to the port, so neither leads to a cut.
std::string UrlWithoutPassword(const std::string& url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos) return url;
    const std::size_t start = scheme + 3;
    const std::size_t at = url.find('@', start);
    const std::size_t slash = url.find('/', start);
    if (at == std::string::npos || (slash != std::string::npos && slash < at)) return url;
    const std::size_t colon = url.find(':', start);
    if (colon == std::string::npos || colon > at) return url;
    return url.substr(0, colon) + url.substr(at);
}

std::string PostgresCountArchive::name() const { return UrlWithoutPassword(url_); }

std::optional<std::string> PostgresCountArchive::open() {
    // Once a time-out set gaveUp_, every later call fails at once with the same text. A connection
    // lost in another way left conn_ null, so it is made anew here.
    if (!gaveUp_.empty()) return gaveUp_;
    if (conn_) return std::nullopt;
    std::string state;
    return connect(true, state);
}

std::optional<std::string> PostgresCountArchive::check(std::string& state) {
    if (!gaveUp_.empty()) return gaveUp_;
    // Starts from a new connection, so that the answer tells how the server is now, and passes
    // false so that looking creates no tables.
    PQfinish(conn_);
    conn_ = nullptr;
    return connect(false, state);
}

// Connects, checks that the database holds this archive or nothing, and describes in state what it
// found. The new connection stays local until all of that succeeded, so a failure leaves conn_
// null.
std::optional<std::string> PostgresCountArchive::connect(bool make, std::string& state) {
    const char* keys[] = {"dbname", "application_name", nullptr};
    const char* values[] = {url_.c_str(), "tellaris", nullptr};
    // The last argument makes libpq read the dbname value as a whole connection string. The
    // application name comes after it and so wins over one given there.
    PGconn* conn = PQconnectStartParams(keys, values, 1);
    if (!conn) return "out of memory";
    const auto deadline = Clock::now() + std::chrono::seconds(timeOut_);
    try {
        if (PQstatus(conn) == CONNECTION_BAD) throw Broken(ErrorOf(conn));
        // libpq asks that the first wait be for writing, as if PQconnectPoll had just said so. The
        // socket may change between two polls, so WaitFor asks for it each time.
        for (PostgresPollingStatusType polled = PGRES_POLLING_WRITING; polled != PGRES_POLLING_OK;) {
            if (polled == PGRES_POLLING_FAILED) throw Broken(ErrorOf(conn));
            WaitFor(conn, polled == PGRES_POLLING_WRITING, deadline, timeOut_);
            polled = PQconnectPoll(conn);
        }
        // Without this, sending could block inside libpq, where no deadline reaches.
        if (PQsetnonblocking(conn, 1) != 0) throw Broken(ErrorOf(conn));
        // The intervals go in COPY's binary format, whose moments are whole microseconds.
        const char* integerMoments = PQparameterStatus(conn, "integer_datetimes");
        if (!integerMoments || std::string(integerMoments) != "on")
            throw std::runtime_error("the server keeps its moments as floating-point numbers");
        Session db(conn, timeOut_);
        // libpq prints the server's notices to the error output by default; those below a warning
        // are kept out of it.
        db.exec("SET client_min_messages = warning");
        // A commit does not wait for the server's disk: a crash of the server may lose the last moment's
        // days, never part of one, and the DF files stay the record of truth, so the next run writes them.
        db.exec("SET synchronous_commit = off");
        // The look at the tables and the making of the schema share one transaction, so a failure
        // half way leaves no part of a schema behind.
        db.inTransaction([&] {
            // to_regclass gives NULL for a table that does not exist where naming it in a query
            // would fail, and a failed statement would spoil the transaction.
            const auto marker = db.value("SELECT to_regclass('archive_schema') IS NOT NULL");
            if (marker == "t") {
                const auto version = db.value("SELECT version FROM archive_schema WHERE program = 'tellaris'");
                if (!version) throw std::runtime_error("it holds tables that are not this program's archive");
                if (*version != std::to_string(ArchiveSchemaVersion))
                    throw std::runtime_error("its schema is version " + *version + ", not " +
                                             std::to_string(ArchiveSchemaVersion));
                state = "it holds " +
                        Plural(std::stoul(db.value("SELECT count(*) FROM days").value_or("0")), "location-day");
                return;
            }
            const auto tables = db.value("SELECT count(*) FROM pg_tables WHERE schemaname = current_schema()");
            // Without the marker table only an empty schema is accepted, so that the archive's
            // tables never mix with those of another program.
            if (tables != "0") throw std::runtime_error("it holds tables that are not this program's archive");
            state = "it is empty: the first run makes the schema";
            if (!make) return;
            db.exec(Schema);
            db.exec("INSERT INTO archive_schema (program, version) VALUES ('tellaris', $1)",
                    {std::to_string(ArchiveSchemaVersion)});
        });
    } catch (const TimedOut& e) {
        PQfinish(conn);
        gaveUp_ = e.what();
        return gaveUp_;
    } catch (const std::exception& e) {
        PQfinish(conn);
        return std::string(e.what());
    }
    conn_ = conn;
    return std::nullopt;
}

namespace {

// Runs body and turns its exceptions into a text. Needs an open connection, so open comes first. A
// refused statement keeps the connection, a Broken one closes it for the next call to reconnect,
// and a time-out goes on to the end of the function, where the connection is closed with gaveUp
// set.
template <typename Body>
std::optional<std::string> Guarded(PGconn*& conn, std::string& gaveUp, int seconds, Body body) {
    try {
        Session db(conn, seconds);
        body(db);
        return std::nullopt;
    } catch (const TimedOut& e) {
        gaveUp = e.what();
    } catch (const Broken& e) {
        PQfinish(conn);
        conn = nullptr;
        return std::string(e.what());
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
    PQfinish(conn);
    conn = nullptr;
    return gaveUp;
}

}  // namespace

// Writes the days in place of what the archive holds for them, all or none. The foreign keys set
// the order: locations, then days, then intervals.
std::optional<std::string> PostgresCountArchive::replaceDays(const std::vector<ArchiveDay>& days,
                                                             std::int64_t savedAt) {
    if (const auto error = open()) return error;
    return Guarded(conn_, gaveUp_, timeOut_, [&](Session& db) {
        db.inTransaction([&] {
            // A location or day the batch holds twice is written as its last copy has it.
            std::map<std::string, const ArchiveLocation*> locations;
            // Besides saving work, this is needed: an INSERT with ON CONFLICT DO UPDATE fails when
            // one statement meets the same key twice. The pointers lead into days, which outlives
            // them.
            std::map<std::pair<std::string, std::string>, const ArchiveDay*> latest;
            for (const ArchiveDay& d : days) {
                locations[d.location.code] = &d.location;
                latest[{d.location.code, d.day}] = &d;
            }
            // One array for each column of locations: code, name and place, then three for each of
            // four channels, 3 + 4 * 3 = 15. All locations thus go in one statement whose number
            // of parameters stays the same.
            std::vector<std::optional<std::string>> location[15];
            for (const auto& [code, loc] : locations) {
                Params values{loc->code, loc->name, loc->place};
                for (const auto& channel : loc->channels) {
                    // A missing channel still adds its three NULLs, or the columns of the channels
                    // after it would shift.
                    values.push_back(channel ? std::optional(channel->name) : std::nullopt);
                    values.push_back(channel ? std::optional(channel->firstDirection) : std::nullopt);
                    values.push_back(channel ? std::optional(channel->secondDirection) : std::nullopt);
                }
                for (std::size_t c = 0; c < values.size(); ++c) location[c].push_back(std::move(values[c]));
            }
            Params columns;
            for (const auto& c : location) columns.push_back(ArrayOf(c));
            static const std::string upsert =
                "INSERT INTO locations SELECT * FROM unnest($1::text[], $2::text[], $3::text[], $4::text[], "
                "$5::text[], $6::text[], $7::text[], $8::text[], $9::text[], $10::text[], $11::text[], $12::text[], "
                "$13::text[], $14::text[], $15::text[])" +
                LocationUpdateOnConflict;
            db.exec(upsert.c_str(), columns);

            // Element n of each array belongs to the same day; unnest sets them side by side again
            // as rows.
            std::vector<std::optional<std::string>> codes, dates, wholes, files, digests;
            for (const auto& [key, d] : latest) {
                codes.push_back(key.first);
                dates.push_back(key.second);
                wholes.push_back(d->whole ? "true" : "false");
                files.push_back(d->sourceFile);
                digests.push_back(d->digest);
            }
            // The days' old intervals go and the days are written in one statement, whose parts see the
            // rows as they stood before it; the new intervals follow in one COPY.
            db.exec(
                "WITH gone AS (DELETE FROM intervals i USING unnest($1::text[], $2::date[]) AS d (location, day) "
                "WHERE i.location = d.location AND i.day = d.day) "
                "INSERT INTO days SELECT l, d, w, $6::timestamptz, f, g "
                "FROM unnest($1::text[], $2::date[], $3::boolean[], $4::text[], $5::text[]) AS t (l, d, w, f, g) "
                "ON CONFLICT (location, day) DO UPDATE SET whole = excluded.whole, saved = excluded.saved, "
                "source_file = excluded.source_file, digest = excluded.digest",
                {ArrayOf(codes), ArrayOf(dates), ArrayOf(wholes), ArrayOf(files), ArrayOf(digests),
                 IsoWithOffset(savedAt)});

            db.beginCopy(
                "COPY intervals (location, day, interval_start, interval_end, count1, count2, count3, count4, "
                "source_file) FROM STDIN (FORMAT binary)");
            CopyRows rows;
            // The days are in the table by now, as the foreign key of the intervals needs. A long
            // batch leaves in pieces, each with its own time-out.
            for (const auto& [key, d] : latest) {
                const std::int32_t date = DaysSince2000(d->day);
                for (const ArchiveInterval& i : d->intervals) {
                    rows.add(d->location.code, date, i, d->sourceFile);
                    if (rows.full()) db.putCopy(rows.take());
                }
            }
            // Sent also when no day has an interval: the header and the end mark alone are a valid
            // COPY of no rows.
            db.putCopy(rows.finish());
            // The server's errors about the rows surface here, before COMMIT, so a bad row undoes
            // the locations and days as well.
            db.endCopy();
        });
    });
}

std::optional<std::string> PostgresCountArchive::markSaved(const std::string& code,
                                                           const std::vector<std::string>& days, std::int64_t savedAt) {
    if (const auto error = open()) return error;
    return Guarded(conn_, gaveUp_, timeOut_, [&](Session& db) {
        // Changes only the time of saving; the intervals and digest stay. A day the archive does
        // not hold is passed over without an error, and an empty list changes nothing.
        db.exec(
            "UPDATE days SET saved = $1::timestamptz WHERE location = $2 AND day = ANY ($3::date[])",
            {IsoWithOffset(savedAt), code, ArrayOf(std::vector<std::optional<std::string>>(days.begin(), days.end()))});
    });
}

std::optional<std::string> PostgresCountArchive::savedDays(const std::string& code,
                                                           std::map<std::string, SavedDay>& saved) {
    if (const auto error = open()) return error;
    return Guarded(conn_, gaveUp_, timeOut_, [&](Session& db) {
        db.exec("SELECT day::text, extract(epoch FROM saved)::bigint, digest FROM days WHERE location = $1", {code},
                [&](PGresult* row) {
                    // Fills the caller's map as the rows arrive: a day already in it is
                    // overwritten, others stay, and after an error it may hold a part of the days.
                    saved[PQgetvalue(row, 0, 0)] = {std::stoll(PQgetvalue(row, 0, 1)), PQgetvalue(row, 0, 2)};
                });
    });
}

// Hands each day over as soon as its rows are complete, so that only one day is held at a time. If
// the statement fails later on, the days already handed over are not taken back.
std::optional<std::string> PostgresCountArchive::readDays(const ArchiveSelection& selection,
                                                          const std::function<void(const ArchiveDay&)>& take) {
    if (const auto error = open()) return error;
    return Guarded(conn_, gaveUp_, timeOut_, [&](Session& db) {
        std::vector<std::optional<std::string>> codes(selection.codes.begin(), selection.codes.end());
        // An empty bound becomes NULL, which switches its condition in the query off; an empty
        // list of codes does the same and selects every location.
        const auto bound = [](const std::string& day) { return day.empty() ? std::nullopt : std::optional(day); };
        ArchiveDay day;
        const auto flush = [&] {
            // The first row finds a day without intervals, which is not handed over; the reset
            // keeps a channel of one location from showing up in the next.
            if (!day.intervals.empty()) take(day);
            day = {};
        };
        // The rows must come sorted by location and day, since a change of either is what ends a
        // day. The inner joins leave out days that have no intervals. The callback reads columns
        // by position: 0 to 5 the day and its location, 6 to 17 the channels, 18 and 19 the times,
        // 20 to 23 the counts.
        db.exec(
            "SELECT d.location, d.day::text, d.whole, d.source_file, l.name, l.place, "
            "l.channel1, l.channel1_direction1, l.channel1_direction2, "
            "l.channel2, l.channel2_direction1, l.channel2_direction2, "
            "l.channel3, l.channel3_direction1, l.channel3_direction2, "
            "l.channel4, l.channel4_direction1, l.channel4_direction2, "
            "extract(epoch FROM i.interval_start)::bigint, extract(epoch FROM i.interval_end)::bigint, "
            "i.count1, i.count2, i.count3, i.count4 "
            "FROM days d JOIN locations l ON l.code = d.location "
            "JOIN intervals i ON i.location = d.location AND i.day = d.day "
            "WHERE ($1::date IS NULL OR d.day >= $1::date) AND ($2::date IS NULL OR d.day <= $2::date) "
            "AND ($3::text[] IS NULL OR d.location = ANY ($3::text[])) "
            "ORDER BY d.location, d.day, i.interval_start, i.interval_end",
            {bound(selection.from), bound(selection.to), codes.empty() ? std::nullopt : std::optional(ArrayOf(codes))},
            [&](PGresult* row) {
                const std::string code = PQgetvalue(row, 0, 0), date = PQgetvalue(row, 0, 1);
                if (code != day.location.code || date != day.day) {
                    flush();
                    day.location.code = code;
                    day.day = date;
                    // These columns are NOT NULL in the schema, so the values are there to be
                    // taken without a check.
                    day.whole = *Column(row, 2) == "t";
                    day.sourceFile = *Column(row, 3);
                    day.location.name = *Column(row, 4);
                    day.location.place = *Column(row, 5);
                    for (int c = 0; c < 4; ++c) {
                        // Each channel has three columns from 6 on, so the second one, c = 1, has
                        // its name in 9 and its directions in 10 and 11. A NULL name means the
                        // location has no such channel.
                        if (const auto name = Column(row, 6 + 3 * c))
                            day.location.channels[static_cast<std::size_t>(c)] = ArchiveChannel{
                                *name, Column(row, 7 + 3 * c).value_or(""), Column(row, 8 + 3 * c).value_or("")};
                    }
                }
                ArchiveInterval interval;
                interval.start = std::stoll(PQgetvalue(row, 0, 18));
                interval.end = std::stoll(PQgetvalue(row, 0, 19));
                for (int c = 0; c < 4; ++c) {
                    // A NULL count stays without a value, which keeps it apart from a count of 0.
                    if (const auto n = Column(row, 20 + c))
                        interval.counts[static_cast<std::size_t>(c)] = std::stoll(*n);
                }
                day.intervals.push_back(interval);
            });
        // No row follows the last day to end it, so it is handed over here, and only if the whole
        // statement succeeded, as exec throws otherwise.
        flush();
    });
}

}  // namespace tellaris
