#pragma once

#include <memory>
#include <string>

#include "platform/count_archive.h"

struct sqlite3;

namespace tellaris {

// The count archive in an SQLite database file, made with its schema where it is missing.
class SqliteCountArchive : public CountArchive {
public:
    explicit SqliteCountArchive(std::string path);
    ~SqliteCountArchive() override;
    SqliteCountArchive(const SqliteCountArchive&) = delete;
    SqliteCountArchive& operator=(const SqliteCountArchive&) = delete;

    std::string name() const override { return path_; }
    std::optional<std::string> open() override;
    std::optional<std::string> check(std::string& state) override;
    std::optional<std::string> replaceDays(const std::vector<ArchiveDay>& days, std::int64_t savedAt) override;
    std::optional<std::string> markSaved(const std::string& code, const std::vector<std::string>& days,
                                         std::int64_t savedAt) override;
    std::optional<std::string> savedDays(const std::string& code, std::map<std::string, SavedDay>& saved) override;
    std::optional<std::string> readDays(const ArchiveSelection& selection,
                                        const std::function<void(const ArchiveDay&)>& take) override;

private:
    struct Replacing;  // the statements of replaceDays, prepared once per connection

    const std::string path_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Replacing> replacing_;
};

}  // namespace tellaris
