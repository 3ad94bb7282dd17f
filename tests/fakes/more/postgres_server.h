#pragma once

#include <string>

#include "fakes/fake_platform.h"

namespace tellaris::test {

// A PostgreSQL server of its own for a test: Debian's initdb and pg_ctl in a temporary folder, listening
// only on a Unix socket there, with password authentication for the role "tellaris". Run as root, the
// server runs as the unprivileged user nobody (initdb refuses root).
//
//   PostgresServer pg;
//   ASSERT_TRUE(pg.started()) << pg.failure();
//   pg.url();                    // postgresql://tellaris@/counts?host=...
//   pg.passFile();               // a password file for PGPASSFILE
//   pg.psql("SELECT 1");         // the rows as psql prints them unaligned
class PostgresServer {
public:
    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    bool started() const { return failure_.empty(); }
    const std::string& failure() const { return failure_; }
    std::string url() const;
    std::string passFile() const { return folder_.folder() + "pgpass"; }
    static constexpr const char* Password = "s3cret-Archive-pw";

    // Rows of a query, fields separated by '|', one row a line; psql's error output on failure.
    std::string psql(const std::string& query) const;
    // Every process of the server held still (SIGSTOP), and let go again.
    void stall();
    void resume();
    // Stops the server at once, as a crash would; start brings it back.
    void stop();
    bool start();

private:
    std::string run(const std::vector<std::string>& command, bool asServerUser, int& exitCode) const;

    TempDir folder_;
    std::string failure_;
    bool asNobody_ = false;
};

}  // namespace tellaris::test
