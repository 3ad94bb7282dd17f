#include "platform/postgres/postgres_count_archive.h"

#include <libpq-fe.h>
#include <poll.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <stdexcept>

#include "core/text.h"
#include "core/zone_clock.h"

namespace tellaris {

namespace {

constexpr int SchemaVersion = 1;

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

struct TimedOut : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// The connection is gone; the next call makes a new one.
struct Broken : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string ErrorOf(PGconn* conn) {
    std::string text = PQerrorMessage(conn);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text.empty() ? "the server closed the connection" : text;
}

void WaitFor(PGconn* conn, bool write, Clock::time_point deadline, int seconds) {
    pollfd fd{PQsocket(conn), static_cast<short>(write ? POLLOUT : POLLIN), 0};
    if (fd.fd < 0) throw Broken(ErrorOf(conn));
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) throw TimedOut("the server did not answer within " + std::to_string(seconds) + " s");
        const int ready = poll(&fd, 1, static_cast<int>(left));
        if (ready > 0) return;
        if (ready < 0 && errno != EINTR) throw Broken("waiting for the server failed");
    }
}

// A statement's parameters as texts, nothing for NULL; every value is bound, never written into the SQL.
using Params = std::vector<std::optional<std::string>>;

class Session {
public:
    Session(PGconn* conn, int seconds) : conn_(conn), seconds_(seconds) {}

    // Runs sql, with each row handed to onRow where given (one row at a time); throws on a failure.
    void exec(const char* sql, const Params& params = {}, const std::function<void(PGresult*)>& onRow = {}) {
        std::vector<const char*> values;
        for (const auto& p : params) values.push_back(p ? p->c_str() : nullptr);
        const bool sent = params.empty() && !onRow ? PQsendQuery(conn_, sql)
                                                   : PQsendQueryParams(conn_, sql, static_cast<int>(values.size()),
                                                                       nullptr, values.data(), nullptr, nullptr, 0);
        if (!sent) throw Broken(ErrorOf(conn_));
        if (onRow) PQsetSingleRowMode(conn_);
        const auto deadline = Clock::now() + std::chrono::seconds(seconds_);
        for (;;) {
            const int flushed = PQflush(conn_);
            if (flushed == 0) break;
            if (flushed < 0) throw Broken(ErrorOf(conn_));
            WaitFor(conn_, true, deadline, seconds_);
            if (!PQconsumeInput(conn_)) throw Broken(ErrorOf(conn_));
        }
        std::string error;
        for (;;) {
            while (PQisBusy(conn_)) {
                WaitFor(conn_, false, deadline, seconds_);
                if (!PQconsumeInput(conn_)) throw Broken(ErrorOf(conn_));
            }
            PGresult* result = PQgetResult(conn_);
            if (!result) break;
            const ExecStatusType status = PQresultStatus(result);
            if (status == PGRES_SINGLE_TUPLE && onRow && error.empty()) {
                try {
                    onRow(result);
                } catch (const std::exception& e) {
                    error = e.what();
                }
            } else if (status == PGRES_FATAL_ERROR || status == PGRES_BAD_RESPONSE || status == PGRES_NONFATAL_ERROR) {
                if (error.empty()) error = PQresultErrorMessage(result);
            }
            PQclear(result);
        }
        if (PQstatus(conn_) != CONNECTION_OK) throw Broken(ErrorOf(conn_));
        while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
        if (!error.empty()) throw std::runtime_error(error);
    }

    // The first column of the first row of sql, empty when it gives none.
    std::optional<std::string> value(const char* sql, const Params& params = {}) {
        std::optional<std::string> first;
        exec(sql, params, [&](PGresult* row) {
            if (!first) first = PQgetisnull(row, 0, 0) ? std::string() : std::string(PQgetvalue(row, 0, 0));
        });
        return first;
    }

    template <typename Body>
    void inTransaction(Body body) {
        exec("BEGIN");
        try {
            body();
            exec("COMMIT");
        } catch (const std::runtime_error& e) {
            if (!dynamic_cast<const TimedOut*>(&e) && !dynamic_cast<const Broken*>(&e)) {
                try {
                    exec("ROLLBACK");
                } catch (...) {}
            }
            throw;
        }
    }

private:
    PGconn* conn_;
    int seconds_;
};

// A Postgres array literal of texts; each element quoted, its quotes and backslashes escaped.
std::string ArrayOf(const std::vector<std::optional<std::string>>& elements) {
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

std::optional<std::string> TextOf(const std::optional<std::int64_t>& n) {
    return n ? std::optional(std::to_string(*n)) : std::nullopt;
}

std::optional<std::string> Column(PGresult* row, int at) {
    if (PQgetisnull(row, 0, at)) return std::nullopt;
    return std::string(PQgetvalue(row, 0, at));
}

}  // namespace

PostgresCountArchive::PostgresCountArchive(std::string url, int timeOutSeconds)
    : url_(std::move(url)), timeOut_(timeOutSeconds) {}

PostgresCountArchive::~PostgresCountArchive() { PQfinish(conn_); }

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
    if (!gaveUp_.empty()) return gaveUp_;
    if (conn_) return std::nullopt;
    std::string state;
    return connect(true, state);
}

std::optional<std::string> PostgresCountArchive::check(std::string& state) {
    if (!gaveUp_.empty()) return gaveUp_;
    PQfinish(conn_);
    conn_ = nullptr;
    return connect(false, state);
}

std::optional<std::string> PostgresCountArchive::connect(bool make, std::string& state) {
    const char* keys[] = {"dbname", "application_name", nullptr};
    const char* values[] = {url_.c_str(), "tellaris", nullptr};
    PGconn* conn = PQconnectStartParams(keys, values, 1);
    if (!conn) return "out of memory";
    const auto deadline = Clock::now() + std::chrono::seconds(timeOut_);
    try {
        if (PQstatus(conn) == CONNECTION_BAD) throw Broken(ErrorOf(conn));
        for (PostgresPollingStatusType polled = PGRES_POLLING_WRITING; polled != PGRES_POLLING_OK;) {
            if (polled == PGRES_POLLING_FAILED) throw Broken(ErrorOf(conn));
            WaitFor(conn, polled == PGRES_POLLING_WRITING, deadline, timeOut_);
            polled = PQconnectPoll(conn);
        }
        if (PQsetnonblocking(conn, 1) != 0) throw Broken(ErrorOf(conn));
        Session db(conn, timeOut_);
        db.exec("SET client_min_messages = warning");
        // A commit does not wait for the server's disk: a crash of the server may lose the last moment's
        // days, never part of one, and the DF files stay the record of truth, so the next run writes them.
        db.exec("SET synchronous_commit = off");
        db.inTransaction([&] {
            const auto marker = db.value("SELECT to_regclass('archive_schema') IS NOT NULL");
            if (marker == "t") {
                const auto version = db.value("SELECT version FROM archive_schema WHERE program = 'tellaris'");
                if (!version) throw std::runtime_error("it holds tables that are not this program's archive");
                if (*version != std::to_string(SchemaVersion))
                    throw std::runtime_error("its schema is version " + *version + ", not " +
                                             std::to_string(SchemaVersion));
                state = "it holds " +
                        Plural(std::stoul(db.value("SELECT count(*) FROM days").value_or("0")), "location-day");
                return;
            }
            const auto tables = db.value("SELECT count(*) FROM pg_tables WHERE schemaname = current_schema()");
            if (tables != "0") throw std::runtime_error("it holds tables that are not this program's archive");
            state = "it is empty: the first run makes the schema";
            if (!make) return;
            db.exec(Schema);
            db.exec("INSERT INTO archive_schema (program, version) VALUES ('tellaris', $1)",
                    {std::to_string(SchemaVersion)});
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

std::optional<std::string> PostgresCountArchive::replaceDays(const std::vector<ArchiveDay>& days,
                                                             std::int64_t savedAt) {
    if (const auto error = open()) return error;
    return Guarded(conn_, gaveUp_, timeOut_, [&](Session& db) {
        db.inTransaction([&] {
            const std::string saved = IsoWithOffset(savedAt);
            std::vector<std::optional<std::string>> starts, ends, counts[4];
            for (const ArchiveDay& d : days) {
                const ArchiveLocation& loc = d.location;
                Params values{loc.code, loc.name, loc.place};
                for (const auto& channel : loc.channels) {
                    values.push_back(channel ? std::optional(channel->name) : std::nullopt);
                    values.push_back(channel ? std::optional(channel->firstDirection) : std::nullopt);
                    values.push_back(channel ? std::optional(channel->secondDirection) : std::nullopt);
                }
                for (auto* column : {&starts, &ends, &counts[0], &counts[1], &counts[2], &counts[3]}) column->clear();
                for (const ArchiveInterval& i : d.intervals) {
                    starts.push_back(std::to_string(i.start));
                    ends.push_back(std::to_string(i.end));
                    for (std::size_t c = 0; c < 4; ++c) counts[c].push_back(TextOf(i.counts[c]));
                }
                for (std::string value :
                     {d.day, std::string(d.whole ? "true" : "false"), saved, d.sourceFile, d.digest, ArrayOf(starts),
                      ArrayOf(ends), ArrayOf(counts[0]), ArrayOf(counts[1]), ArrayOf(counts[2]), ArrayOf(counts[3])})
                    values.push_back(std::move(value));
                // One statement, one round trip, per day: its parts see the rows as they stood before it,
                // so the old intervals go and the new ones come; the keys are checked at its end.
                db.exec(
                    "WITH location AS (INSERT INTO locations VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, "
                    "$12, $13, $14, $15) ON CONFLICT (code) DO UPDATE SET name = excluded.name, "
                    "place = excluded.place, channel1 = excluded.channel1, "
                    "channel1_direction1 = excluded.channel1_direction1, "
                    "channel1_direction2 = excluded.channel1_direction2, channel2 = excluded.channel2, "
                    "channel2_direction1 = excluded.channel2_direction1, "
                    "channel2_direction2 = excluded.channel2_direction2, channel3 = excluded.channel3, "
                    "channel3_direction1 = excluded.channel3_direction1, "
                    "channel3_direction2 = excluded.channel3_direction2, channel4 = excluded.channel4, "
                    "channel4_direction1 = excluded.channel4_direction1, "
                    "channel4_direction2 = excluded.channel4_direction2), "
                    "gone AS (DELETE FROM intervals WHERE location = $1 AND day = $16::date), "
                    "day AS (INSERT INTO days VALUES ($1, $16::date, $17::boolean, $18::timestamptz, $19, $20) "
                    "ON CONFLICT (location, day) DO UPDATE SET whole = excluded.whole, saved = excluded.saved, "
                    "source_file = excluded.source_file, digest = excluded.digest) "
                    "INSERT INTO intervals SELECT $1, $16::date, to_timestamp(s), to_timestamp(e), c1, c2, c3, c4, "
                    "$19 FROM unnest($21::bigint[], $22::bigint[], $23::bigint[], $24::bigint[], $25::bigint[], "
                    "$26::bigint[]) AS t (s, e, c1, c2, c3, c4)",
                    values);
            }
        });
    });
}

std::optional<std::string> PostgresCountArchive::markSaved(const std::string& code,
                                                           const std::vector<std::string>& days, std::int64_t savedAt) {
    if (const auto error = open()) return error;
    return Guarded(conn_, gaveUp_, timeOut_, [&](Session& db) {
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
                    saved[PQgetvalue(row, 0, 0)] = {std::stoll(PQgetvalue(row, 0, 1)), PQgetvalue(row, 0, 2)};
                });
    });
}

std::optional<std::string> PostgresCountArchive::readDays(const ArchiveSelection& selection,
                                                          const std::function<void(const ArchiveDay&)>& take) {
    if (const auto error = open()) return error;
    return Guarded(conn_, gaveUp_, timeOut_, [&](Session& db) {
        std::vector<std::optional<std::string>> codes(selection.codes.begin(), selection.codes.end());
        const auto bound = [](const std::string& day) { return day.empty() ? std::nullopt : std::optional(day); };
        ArchiveDay day;
        const auto flush = [&] {
            if (!day.intervals.empty()) take(day);
            day = {};
        };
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
                    day.whole = *Column(row, 2) == "t";
                    day.sourceFile = *Column(row, 3);
                    day.location.name = *Column(row, 4);
                    day.location.place = *Column(row, 5);
                    for (int c = 0; c < 4; ++c) {
                        if (const auto name = Column(row, 6 + 3 * c))
                            day.location.channels[static_cast<std::size_t>(c)] = ArchiveChannel{
                                *name, Column(row, 7 + 3 * c).value_or(""), Column(row, 8 + 3 * c).value_or("")};
                    }
                }
                ArchiveInterval interval;
                interval.start = std::stoll(PQgetvalue(row, 0, 18));
                interval.end = std::stoll(PQgetvalue(row, 0, 19));
                for (int c = 0; c < 4; ++c) {
                    if (const auto n = Column(row, 20 + c))
                        interval.counts[static_cast<std::size_t>(c)] = std::stoll(*n);
                }
                day.intervals.push_back(interval);
            });
        flush();
    });
}

}  // namespace tellaris
