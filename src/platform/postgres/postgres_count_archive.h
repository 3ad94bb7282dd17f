#pragma once

#include <string>
#include <vector>

#include "platform/count_archive.h"

struct pg_conn;

namespace tellaris {

// The count archive on a PostgreSQL server, reached through libpq at a postgresql:// URL; the password
// comes from the service file or the password file (PGPASSFILE), as libpq finds them. Every exchange with
// the server is bounded by the time-out: a server that does not answer in time is not asked again until
// the archive is opened anew, so that it costs a run one time-out at most.
class PostgresCountArchive : public CountArchive {
public:
    PostgresCountArchive(std::string url, int timeOutSeconds);
    ~PostgresCountArchive() override;
    PostgresCountArchive(const PostgresCountArchive&) = delete;
    PostgresCountArchive& operator=(const PostgresCountArchive&) = delete;

    std::string name() const override;
    std::optional<std::string> open() override;
    std::optional<std::string> check(std::string& state) override;
    std::optional<std::string> replaceDays(const std::vector<ArchiveDay>& days, std::int64_t savedAt) override;
    std::optional<std::string> markSaved(const std::string& code, const std::vector<std::string>& days,
                                         std::int64_t savedAt) override;
    std::optional<std::string> savedDays(const std::string& code, std::map<std::string, SavedDay>& saved) override;
    std::optional<std::string> readDays(const ArchiveSelection& selection,
                                        const std::function<void(const ArchiveDay&)>& take) override;

private:
    // Connects, and makes the schema where the database is empty when make is set; what it found in state.
    std::optional<std::string> connect(bool make, std::string& state);

    const std::string url_;
    const int timeOut_;
    pg_conn* conn_ = nullptr;
    std::string gaveUp_;  // why the server is not asked again
};

// The URL as it may be shown: without a password in it.
std::string UrlWithoutPassword(const std::string& url);

}  // namespace tellaris
